// SPDX-License-Identifier: MIT
// Artworx (.ADF): a version byte, the 64 colours of an EGA palette, an 8x16 font of 256
// glyphs, then raw cells (character, attribute) 80 to a row. The 16 text colours are the
// palette's entries 0-5, 20, 7 and 56-63, as a VGA maps them; attribute bit 7 is always a
// bright background (iCE colours). A SAUCE record may follow.
//
//   [1: version] [192: 64 x red, green, blue 0-63] [4096: font] [cells ...]
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

inline constexpr int kArtworxColumns = 80;
inline constexpr std::size_t kArtworxHeaderBytes = 1 + 192 + 4096;

// Reads an Artworx file: its palette, font and cells; a cut last row is kept, padded with
// blanks. A file shorter than its header holds no picture.
ReadResult ReadArtworx(std::span<const std::uint8_t> file);

// Writes version 1, the standard EGA palette with the picture's 16 colours (the standard
// ones without a palette) in their entries, its font (the system font without one, or one
// that is not 8x16 with 256 glyphs), its first 80 columns (narrower rows padded with blanks),
// and a SAUCE record (no data type) with the title, author, group and date of
// `picture.sauce`. Comments are left out: renderers show a comment block as cells.
std::vector<std::uint8_t> WriteArtworx(const Picture& picture);

}  // namespace formats
