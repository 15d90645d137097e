// SPDX-License-Identifier: MIT
// Reading and writing the 8x16 bitmap fonts of assets/fonts in BDF 2.1.
//
// A font here is 256 glyphs, one per code page 437 code (the BDF ENCODING), each 16 scan
// lines of 8 pixels, bit 7 the leftmost. The reader accepts any valid glyph box that fits
// the 8x16 cell and rejects everything else with a message naming the file and line.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace bdf {

constexpr int kWidth = 8;
constexpr int kHeight = 16;
constexpr int kDescent = 4;  // the baseline lies 4 scan lines above the cell's bottom
constexpr int kCodes = 256;

using Glyph = std::array<std::uint8_t, kHeight>;

struct Font {
  std::string name;  // the FAMILY_NAME property
  std::array<Glyph, kCodes> glyphs{};
};

// A malformed font: the message names the file and line.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a BDF file. Every code 0-255 must be present exactly once, in the 8x16 cell.
Font Read(const std::string& path);

// Writes a font as BDF 2.1, every glyph with the full 8x16 box, in code order. The glyph
// names are "cNNN" with the decimal code. `copyright` may be empty.
void Write(const std::string& path, const Font& font, const std::string& copyright);

}  // namespace bdf
