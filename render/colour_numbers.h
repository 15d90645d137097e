// SPDX-License-Identifier: MIT
// The first pass of rendering: the picture as colour numbers, for each pixel of the 720x400
// frame the text colour (0-15) it shows. A cell is 9x16 pixels: its glyph's eight columns in
// the attribute's foreground and background, the ninth repeating the eighth for codes 192-223
// and background otherwise. Blinking text shows its background in the off phase of the
// character blink (while the attribute mapping's blink switch is on; otherwise bit 7 is a
// bright background), and the visible cursor covers its scan lines in the foreground in its
// on phase. Colouring the numbers is the second pass (text_colours.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/vga.h"

namespace render {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kFrameWidth = kColumns * kCellWidth;
constexpr int kFrameHeight = kRows * kCellHeight;
constexpr std::size_t kFramePixels = std::size_t{kFrameWidth} * kFrameHeight;

// A block of cells: columns [left, right) of rows [top, bottom); by default the whole screen.
struct CellRect {
  int left = 0, top = 0, right = kColumns, bottom = kRows;
};

// Draws the cells of `cells` (clipped to the screen) as they show at program time
// `microseconds` into `numbers`, kFrameWidth x kFrameHeight row-major; the other pixels are
// left as they were.
void DrawColourNumbers(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint8_t* numbers,
                       const CellRect& cells = {});

}  // namespace render
