// SPDX-License-Identifier: MIT
// Raw 8x16 font files (.F16): the 256 glyphs of code page 437 order, 16 bytes each, top line
// first, bit 7 the leftmost pixel: 4096 bytes and nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/psf.h"

namespace formats {

inline constexpr std::size_t kRawFontBytes = 4096;

// Reads a raw 8x16 font; a short file leaves the missing glyphs blank, a long one is cut.
FontReadResult ReadRawFont(std::span<const std::uint8_t> file);

// The 4096 bytes of a 16-line font's first 256 glyphs.
std::vector<std::uint8_t> WriteRawFont(const Font& font);

}  // namespace formats
