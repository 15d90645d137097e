// The picture as colour numbers (0-15) per pixel, the renderer's first pass, and as
// 0x00RRGGBB pixels coloured through the DAC. A palette change (a fade, a pulse) only
// recolours the rows that show an affected colour, without drawing the text again; every
// update reports which rows of pixels changed, so the window repaints just those.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga.h"
#include "render/text_colours.h"

namespace window {

struct RowSpan {
  int first = 0, last = 0;  // pixel rows [first, last) of the 720x400 frame
  bool empty() const { return first >= last; }
};

class IndexedFrame {
 public:
  IndexedFrame();

  // Brings the picture up to the adapter at program time `microseconds` (which decides the
  // blink phases). Returns the rows whose pixels changed.
  RowSpan Update(const pc::VgaAdapter& vga, std::int64_t microseconds);
  const std::uint32_t* pixels() const { return pixels_.data(); }
  // True when the adapter was written since the last update.
  bool Behind(const pc::VgaAdapter& vga) const { return !valid_ || vga.changes() != changes_; }

  // Whether the current picture changes by itself with the cursor or the character blink.
  bool cursorBlinks() const { return cursorBlinks_; }
  bool textBlinks() const { return textBlinks_; }

 private:
  // What the colour numbers were drawn from.
  struct Layout {
    std::vector<std::uint8_t> cells;   // character and attribute bytes of the 2000 cells
    std::vector<std::uint8_t> glyphs;  // 16 rows of each of the 256 glyphs
    std::array<std::uint8_t, 16> palette{};
    bool blinkEnabled = false;
    bool cursorShown = false;  // visible and in its on phase
    int cursorCell = 0, cursorStart = 0, cursorEnd = 0;
    bool charBlinkOn = false;  // matters only with blinking text on the screen
    bool operator==(const Layout&) const = default;
  };

  bool valid_ = false;
  std::uint64_t changes_ = 0;  // the adapter's change count last seen
  Layout layout_;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint16_t> rowColours_;  // per pixel row: a bit for each colour it shows
  render::TextColours colours_{};
  std::vector<std::uint32_t> pixels_;
  bool cursorBlinks_ = false;
  bool textBlinks_ = false;

  Layout LayoutOf(const pc::VgaAdapter& vga, std::int64_t frame) const;
  void DrawIndices(const pc::VgaAdapter& vga, std::int64_t microseconds);
  // Recolours rows showing any colour in `colourMask`; returns the rows that changed.
  RowSpan Recolour(std::uint16_t colourMask);
};

}  // namespace window
