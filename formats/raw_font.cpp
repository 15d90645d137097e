// SPDX-License-Identifier: MIT
#include "formats/raw_font.h"

#include <algorithm>

namespace formats {

// Converts between a Font and a bare 4096-byte file; both directions fill a zeroed buffer of that
// size with as many bytes as there are.
FontReadResult ReadRawFont(std::span<const std::uint8_t> file) {
  FontReadResult result;
  result.font.height = 16;
  result.font.glyphs.assign(kRawFontBytes, 0);
  const std::size_t used = std::min(file.size(), kRawFontBytes);
  std::copy_n(file.begin(), used, result.font.glyphs.begin());
  if (file.size() != kRawFontBytes)
    result.damage = "a raw 8x16 font is 4096 bytes, this file has " + std::to_string(file.size());
  return result;
}

std::vector<std::uint8_t> WriteRawFont(const Font& font) {
  std::vector<std::uint8_t> bytes(kRawFontBytes, 0);
  // Another height gives all zeros, as its glyphs would not start at multiples of 16 bytes.
  if (font.height == 16)
    std::copy_n(font.glyphs.begin(), std::min(font.glyphs.size(), kRawFontBytes), bytes.begin());
  return bytes;
}

}  // namespace formats
