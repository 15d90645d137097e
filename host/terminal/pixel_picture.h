// SPDX-License-Identifier: MIT
// The picture the graphics outputs send: the renderer's frame (render/; 720x400, a 640x400
// one of 8-dot characters widened to the same place) at the largest whole-number scale that
// fits the terminal, up to kMaxScale, pixel for pixel the renderer's, or shrunk to fit
// (nearest pixel) where even the frame's own size does not; centred on whole cells; and which
// of its parts changed since they were last sent.
#pragma once

#include <cstdint>
#include <vector>

#include "host/terminal/output_path.h"
#include "render/colour_numbers.h"
#include "render/text_colours.h"

namespace terminal {

struct PixelLayout {
  int width = 0, height = 0;  // the picture on the terminal, in pixels
  int scale = 0;              // the whole-number scale; 0 when shrunk
  int column = 0, row = 0;    // the terminal cell under its top-left corner, from 0
  CellPixels cell;            // the cell size it is laid out for
};

// At most 8 times the frame each way (5760x3200, as the window's --scale): a whole frame of
// that size takes the outputs some 30-75 ms to build, so the program still sees a key or a
// signal at once on the largest screens, and a bigger terminal gets it centred.
inline constexpr int kMaxScale = 8;

// A cell of unknown size is taken as 10x20. `keepLastRowFree`: the picture ends a sixel row
// (6 pixels) above the terminal's last row, as an image that reaches the last row scrolls the
// screen on terminals that move the cursor below an image.
PixelLayout LayOutPicture(const TerminalGeometry& geometry, bool keepLastRowFree);

class PixelPicture {
 public:
  PixelPicture();
  void Layout(const PixelLayout& layout);
  const PixelLayout& layout() const { return layout_; }
  // The terminal shows none of it: everything is to be sent again.
  void Forget() { everything_ = true; }

  // Renders the adapter's picture at display frame `frame`; true when any of it differs
  // from what was sent.
  bool Render(const pc::VgaAdapter& vga, std::int64_t frame);
  // Whether the picture's pixels [left, right) x [top, bottom) differ from what was sent.
  bool Changed(int left, int top, int right, int bottom) const;
  // What was rendered is what the terminal shows now.
  void Sent();

  // The colour number (0-15) of the picture's pixel (x, y), and the colours of the numbers.
  std::uint8_t Number(int x, int y) const {
    return numbers_[sourceRow_[static_cast<std::size_t>(y)] +
                    sourceColumn_[static_cast<std::size_t>(x)]];
  }
  const render::TextColours& colours() const { return colours_; }

  // The first frame after `frame` at which the rendered picture changes by itself (the
  // character or the cursor blink), or -1.
  std::int64_t NextOwnChange(std::int64_t frame) const;

 private:
  PixelLayout layout_;
  render::Screen screen_;  // the frame's shape
  // For each picture column and row, the frame's column and the offset of the frame's row.
  std::vector<std::size_t> sourceColumn_, sourceRow_;
  std::vector<std::uint8_t> numbers_, shown_;  // the frame's colour numbers, now and as sent
  render::TextColours colours_{}, shownColours_{};
  // For each frame row, the first and last column that changed; first > last for none.
  std::vector<int> changedFirst_, changedLast_;
  bool everything_ = true;
  bool charBlinks_ = false, cursorBlinks_ = false;
};

}  // namespace terminal
