// SPDX-License-Identifier: MIT
// .BIN: a raw copy of text-mode memory, character then attribute for every cell, row by row,
// with nothing to say how wide a row is but an optional SAUCE record (binary text, file type
// = columns / 2). Without one the scene's renderers take 160 columns, so korvan's own .BIN
// files always carry the record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

inline constexpr int kBinColumnsWithoutSauce = 160;

// Reads a .BIN file. `columns` (1 to kMaxColumns), when not 0, overrides the width. A cut last
// row is kept, padded with blanks; iCE colours come from the record's flag.
ReadResult ReadBin(std::span<const std::uint8_t> file, int columns = 0);

// The cells, then a SAUCE record: binary text, the picture's width (even, at most 510; also
// in TInfo1), its iCE flag, and the title, author, group, date, letter spacing and aspect of
// `picture.sauce` if it has one. Comments are left out: renderers show a comment block of a
// .BIN as cells.
std::vector<std::uint8_t> WriteBin(const Picture& picture);

}  // namespace formats
