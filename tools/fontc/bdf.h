// SPDX-License-Identifier: MIT
// Reading and writing the bitmap fonts of assets/fonts in BDF 2.1.
//
// A font here is 256 glyphs, one per code page 437 code (the BDF ENCODING), each 16 scan
// lines of 8 pixels, bit 7 the leftmost. A face is the same at any height from 1 to 32 with
// any encodings (code page 437 codes, or Unicode code points). The readers accept any valid
// glyph box that fits the cell and reject everything else with a message naming the file
// and line.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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

// Glyphs 8 pixels wide and `height` lines tall, by their encoding.
struct Face {
  std::string name;  // the FAMILY_NAME property
  int height = 16;
  std::map<int, std::vector<std::uint8_t>> glyphs;  // `height` rows each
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

// Parses a face of glyphs `height` lines tall (1-32), with any encodings from 0.
Face ReadFace(const std::string& path, int height);

// Writes a face with the full box for every glyph, in encoding order; `charset` is the
// CHARSET_REGISTRY and CHARSET_ENCODING ("IBM", "CP437" or "ISO10646", "1"). Glyph names are
// "cNNN" for code page codes, "uniXXXX" for code points.
void WriteFace(const std::string& path, const Face& face, const std::string& copyright,
               const std::string& registry, const std::string& encoding);

}  // namespace bdf
