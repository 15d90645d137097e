// SPDX-License-Identifier: MIT
// The picture as colour numbers (0-15) per pixel, the renderer's first pass, in the frame's
// shape (colour_numbers.h), with the colours those numbers show now. An update draws again only the
// cells whose character, attribute or glyph changed or whose cursor or blink phase turned; a
// palette change (a fade, a pulse) draws nothing and only marks the cells that show an affected
// colour. Every update reports the rectangles of frame pixels whose colour may have changed, so a
// front-end repaints and hands over just those (the window, the web page).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga.h"
#include "render/adapter_look.h"
#include "render/colour_numbers.h"
#include "render/text_colours.h"

namespace render {

// Pixels [left, right) x [top, bottom).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// What an update changed: a few rectangles, none overlapping; empty when nothing changed.
using Damage = std::vector<Rect>;
// The smallest rectangle holding them all.
Rect Bounds(const Damage& damage);

class IndexedFrame {
 public:
  IndexedFrame();

  // Brings the picture up to the adapter at program time `microseconds` (which decides the
  // blink phases). Returns the frame pixels whose colour may have changed: the runs of
  // changed cells on each text row, runs of the same columns on adjacent rows joined, or
  // their bounds where they would be too many. When only colours changed, each is narrowed
  // to the pixels that show a changed colour.
  Damage Update(const pc::VgaAdapter& vga, std::int64_t microseconds);
  // The frame's shape as last drawn: its width and rows follow the adapter's registers. An
  // update that changes it reports the whole frame.
  const Screen& screen() const { return screen_; }
  // The monitor's shape as last drawn (VgaAdapter::squarePixels); a change reports the whole
  // frame too.
  bool squarePixels() const { return squarePixels_; }
  // screen().width() x kFrameHeight colour numbers, row-major.
  const std::uint8_t* numbers() const { return numbers_.data(); }
  const TextColours& colours() const { return colours_; }
  // The picture as 0x00RRGGBB pixels, screen().width() x kFrameHeight.
  std::vector<std::uint32_t> Pixels() const;
  // True when the adapter's picture differs from this one, blink phases aside: a write that
  // stored what was there already (a colour set again to its value) does not count, text and
  // font memory written does.
  bool Behind(const pc::VgaAdapter& vga) const { return look_.Differs(vga); }

  // Whether the current picture changes by itself with the cursor or the character blink.
  bool cursorBlinks() const { return cursorBlinks_; }
  bool textBlinks() const { return textBlinks_; }
  // The first emulated frame after `frame` in which it does (the cursor or the text blink
  // turns); -1 when it keeps still.
  std::int64_t NextOwnChange(std::int64_t frame) const;

 private:
  static constexpr std::size_t kMostRects = 8;

  // The cursor as drawn: the cell it covers and its scan lines, or none.
  struct Cursor {
    bool shown = false;
    int cell = 0, start = 0, end = 0;
    bool operator==(const Cursor&) const = default;
  };

  bool valid_ = false;
  AdapterLook look_;                 // the adapter as last drawn
  std::uint64_t changes_ = 0;        // the adapter's change count last seen
  std::uint64_t memoryChanges_ = 0;  // and its count of display memory writes
  // What the colour numbers were drawn from.
  Screen screen_;
  bool squarePixels_ = false;
  std::array<int, 2> maps_{};        // the font maps of attribute bit 3 clear and set
  std::vector<std::uint8_t> cells_;  // character and attribute bytes
  std::array<std::array<std::uint8_t, 256 * 32>, 2> glyphs_{};  // each map's glyph slots
  bool blinkEnabled_ = false;
  bool charBlinkOn_ = false;  // the text blink phase drawn
  Cursor cursor_;
  std::vector<std::uint8_t> numbers_;
  std::vector<std::uint16_t> cellColours_;  // per cell: a bit for each colour it shows
  std::vector<std::uint8_t> redraw_;        // per cell: to be drawn again (kept between updates)
  TextColours colours_{};
  bool cursorBlinks_ = false;
  bool textBlinks_ = false;

  Cursor CursorAt(const pc::VgaAdapter& vga, std::int64_t frame) const;
  // Draws the cells marked in `redraw` again.
  void Redraw(const pc::VgaAdapter& vga, std::int64_t microseconds,
              const std::vector<std::uint8_t>& redraw);
  // The cursor's blink, and with `text` whether blinking text shows.
  void NoteBlinking(const pc::VgaAdapter& vga, bool text);
};

}  // namespace render
