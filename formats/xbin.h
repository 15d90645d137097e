// SPDX-License-Identifier: MIT
// XBin (.XB): a text-mode picture that carries its own size, palette and font.
//
//   "XBIN" 26, width (16 bits), height (16 bits), font height (8 bits), flags (8 bits)
//   [palette: 16 x red, green, blue 0-63] [font: 256 or 512 glyphs x font height bytes]
//   cells: character and attribute, row by row, raw or compressed
//
// Flags: 1 palette, 2 font, 4 compressed, 8 non-blink (iCE colours), 16 512 characters.
// Compressed cells come in runs: a byte whose top two bits say what repeats (0 nothing,
// 1 the character, 2 the attribute, 3 both) and whose low six bits hold the length - 1,
// followed by the run's bytes. A SAUCE record may follow.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

// Reads an XBin file. Sizes past kMaxColumns or kMaxRows are refused or cut, a cut image
// keeps the cells read so far (the rest blank), and a run that passes the last cell ends it.
ReadResult ReadXBin(std::span<const std::uint8_t> file);

// Writes the picture with its palette and font (when it has them), compressed row by row,
// the non-blink flag for iCE colours, and a SAUCE record (XBin, width and height, and the
// title, author, group, date and comments of `picture.sauce`).
std::vector<std::uint8_t> WriteXBin(const Picture& picture);

}  // namespace formats
