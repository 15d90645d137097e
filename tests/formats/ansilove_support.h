// SPDX-License-Identifier: MIT
// What the tests that hold korvan to Debian's ansilove share: running it, its built-in font
// read back from its own picture, and the pixels two pictures differ by.
#pragma once

#include <filesystem>
#include <string>

#include "formats/picture.h"
#include "tests/formats/png_file.h"

namespace ansilove {

std::string Quoted(const std::filesystem::path& p);
// Runs a shell command quietly; true when it exits with 0.
bool Shell(const std::string& command);
bool Installed();
PngPixels Load(const std::filesystem::path& path);

// ansilove's built-in glyphs, read back from its picture of a .BIN chart of all 256 codes in
// white on black, drawn in `work`.
formats::Font BuiltInFont(const std::filesystem::path& work);

// Pixels that differ between korvan's picture, whose columns are `korvanWidth` (9 or 8)
// pixels wide, and `other`, whose columns are `cellWidth` pixels wide (8 where korvan's are 9:
// korvan's ninth column of each cell is left out). Rows one has and the other lacks must be
// black (ansilove stops at the last row a file writes). -1 when the widths do not match.
long Differences(const PngPixels& korvan, const PngPixels& other, int cellWidth,
                 int korvanWidth = 9);

}  // namespace ansilove
