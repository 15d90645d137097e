// SPDX-License-Identifier: MIT
// Reading Linux console fonts (PSF1 and PSF2) with their Unicode tables.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace psf {

struct Font {
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;  // height x bytesPerRow bytes each
  std::map<char32_t, std::size_t> glyphOf;        // code point -> glyph index
};

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses an uncompressed PSF1 or PSF2 font. Multi-code-point sequences in the Unicode
// table are ignored; only single code points are mapped.
Font Parse(const std::vector<std::uint8_t>& data);

}  // namespace psf
