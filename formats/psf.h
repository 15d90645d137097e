// SPDX-License-Identifier: MIT
// PC Screen Font files, the Linux console's font format, for 8-pixel-wide fonts.
//
// PSF2: magic 72 B5 4A 86, then seven 32-bit little-endian words (version 0, header size,
// flags, glyph count, bytes per glyph, height, width), the glyphs, and with flag 1 a Unicode
// table: per glyph, its code points in UTF-8, each 0xFE-started sequence, and 0xFF.
// PSF1 (read only): magic 36 04, mode (1: 512 glyphs; 2 or 4: a table), height, the glyphs,
// and a table of 16-bit code points ended by 0xFFFF per glyph.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"

namespace formats {

struct FontReadResult {
  Font font;           // 256 glyphs in code page 437 order
  std::string damage;  // why some glyphs are missing (left blank), or empty
};

// Reads a PSF1 or PSF2 font 8 pixels wide (1 to 32 lines high). With a Unicode table each
// code page 437 code takes the first glyph that lists its code point; without one the first
// 256 glyphs are codes 0-255.
FontReadResult ReadPsf(std::span<const std::uint8_t> file);

// Writes a PSF2 font of the 256 glyphs, with a Unicode table giving each code its code page
// 437 code point (code 0 has none: U+0020 belongs to code 32).
std::vector<std::uint8_t> WritePsf2(const Font& font);

}  // namespace formats
