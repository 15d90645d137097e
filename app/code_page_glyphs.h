// SPDX-License-Identifier: MIT
// The glyphs the viewer's code pages need beyond code page 437's, shipped with it (generated
// from assets/fonts/viewer/code_pages*.bdf at build time), at the adapter's three character
// heights.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct CodePageGlyph {
  char32_t codePoint;
  std::array<std::uint8_t, 8> lines8;
  std::array<std::uint8_t, 14> lines14;
  std::array<std::uint8_t, 16> lines16;
};

// By code point, increasing.
std::span<const CodePageGlyph> CodePageGlyphs();
