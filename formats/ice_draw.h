// SPDX-License-Identifier: MIT
// iCE Draw (.IDF): a header naming the screen area saved, the cells with runs compressed, then
// an 8x16 font of 256 glyphs and the 16 text colours. Attribute bit 7 is always a bright
// background (iCE colours). A SAUCE record may follow.
//
//   "\x04" "1.4", left, top, right, bottom (16 bits each, from 0)
//   cells: character, attribute; or 1, 0, count (16 bits), character, attribute: a run
//   [4096: font] [48: 16 x red, green, blue 0-63]
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

inline constexpr std::size_t kIceDrawHeaderBytes = 12;
inline constexpr std::size_t kIceDrawTrailerBytes = 4096 + 48;

// Reads an iCE Draw file. The picture is `right` + 1 columns wide (at most kMaxColumns),
// each row's cells from column `left`; rows as many as the cells fill. A run that passes the
// last row ends the picture.
ReadResult ReadIceDraw(std::span<const std::uint8_t> file);

// Writes the whole picture (left and top 0), runs of 4 or more equal cells compressed (at most
// 255 to a run), the picture's font (the system font without an 8x16 one) and palette (the
// standard one without), and a SAUCE record (no data type) with the title, author, group and
// date of `picture.sauce`; no comments, which renderers take for the font and palette.
std::vector<std::uint8_t> WriteIceDraw(const Picture& picture);

}  // namespace formats
