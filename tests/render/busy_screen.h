// SPDX-License-Identifier: MIT
// A screen that takes every path of the renderer: all codes (line graphics among them) in all
// attributes (blinking ones among them), with glyphs of varied ink. For the render tests and
// the renderer's benchmarks.
#pragma once

#include <cstdint>

#include "platform/vga.h"

namespace render_fixture {

inline void FillBusyScreen(pc::VgaAdapter& vga) {
  for (int cell = 0; cell < 2000; ++cell)
    vga.SetCell(cell, static_cast<std::uint8_t>(cell * 7), static_cast<std::uint8_t>(cell * 13));
  std::uint8_t glyph[16];
  for (int code = 0; code < 256; ++code) {
    for (int line = 0; line < 16; ++line)
      glyph[line] = static_cast<std::uint8_t>(code * 31 + line * 17);
    vga.SetGlyphRows(code, glyph);
  }
}

}  // namespace render_fixture
