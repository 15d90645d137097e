// SPDX-License-Identifier: MIT
// The first pass of rendering: the picture as colour numbers, for each pixel of the frame the
// text colour (0-15) it shows. The frame is 80 characters wide and 400 lines tall; a character
// is 8 or 9 pixels wide (the sequencer's clocking mode) and 1-32 lines tall (the CRTC's
// maximum scan line), so the frame is 640 or 720 pixels wide with 400 / height rows, the
// last one cut where the lines end; at power-on, 720x400 in 80x25 cells of 9x16. A cell shows
// its glyph from the font map the attribute's bit 3 chooses (the sequencer's character map
// select) in the attribute's foreground and background, a ninth column repeating the eighth
// for codes 192-223 and background otherwise. Blinking text shows its background in the off
// phase of the character blink (while the attribute mapping's blink switch is on; otherwise
// bit 7 is a bright background), and the visible cursor covers its scan lines in the
// foreground in its on phase. Colouring the numbers is the second pass (text_colours.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/vga.h"

namespace render {

constexpr int kColumns = 80;
constexpr int kRows = 25;  // at power-on; Screen::rows() in general
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kFrameWidth = kColumns * kCellWidth;  // the widest frame
constexpr int kFrameHeight = 400;                   // every frame's lines
constexpr std::size_t kFramePixels = std::size_t{kFrameWidth} * kFrameHeight;  // the most

// The frame's shape, as the adapter's registers give it.
struct Screen {
  int cellWidth = kCellWidth;    // 8 or 9
  int cellHeight = kCellHeight;  // 1-32
  int width() const { return kColumns * cellWidth; }
  int height() const { return kFrameHeight; }
  std::size_t pixels() const { return static_cast<std::size_t>(width()) * kFrameHeight; }
  // Character rows shown, the last perhaps only in part.
  int rows() const { return (kFrameHeight + cellHeight - 1) / cellHeight; }
  int cells() const { return kColumns * rows(); }
  friend bool operator==(const Screen&, const Screen&) = default;
};

Screen ScreenOf(const pc::VgaAdapter& vga);

// A block of cells: columns [left, right) of rows [top, bottom); by default the whole screen.
struct CellRect {
  int left = 0, top = 0, right = kColumns, bottom = 1 << 16;
};

// Draws the cells of `cells` (clipped to the screen) as they show at program time
// `microseconds` into `numbers`, ScreenOf(vga).width() x kFrameHeight row-major; the other
// pixels are left as they were.
void DrawColourNumbers(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint8_t* numbers,
                       const CellRect& cells = {});

}  // namespace render
