/*
 * Keeps a text screen as colour numbers and as finished pixels, and does only as much work per
 * update as the change needs. Update first compares the adapter's change count and the visible
 * blink phases, then a snapshot of everything the drawing depends on. A different snapshot redraws
 * the numbers; a different colour only recolours the rows that contain it. The snapshot, colours
 * and change count of the last update are the state each new one is measured against.
 */
#include "host/window/indexed_frame.h"

#include <algorithm>
#include <cstring>

#include "render/colour_numbers.h"
#include "render/text_colours.h"

namespace window {

namespace {

constexpr int kW = render::kFrameWidth;
constexpr int kH = render::kFrameHeight;
constexpr int kCells = 2000;

}  // namespace

IndexedFrame::IndexedFrame() : indices_(kW * kH, 0), rowColours_(kH, 0), pixels_(kW * kH, 0) {}

IndexedFrame::Layout IndexedFrame::LayoutOf(const pc::VgaAdapter& vga, std::int64_t frame) const {
  Layout l;
  l.cells.resize(kCells * 2);
  for (int cell = 0; cell < kCells; ++cell) {
    l.cells[static_cast<std::size_t>(cell) * 2] = vga.CellChar(cell);
    l.cells[static_cast<std::size_t>(cell) * 2 + 1] = vga.CellAttr(cell);
  }
  l.glyphs.resize(256 * 16);
  for (int code = 0; code < 256; ++code)
    std::memcpy(&l.glyphs[static_cast<std::size_t>(code) * 16], vga.GlyphRows(code), 16);
  l.palette = vga.attributes().palette;
  l.blinkEnabled = vga.attributes().blinkEnabled;
  const pc::CrtController& crtc = vga.crtc();
  l.cursorShown = crtc.CursorVisible() && pc::VideoTiming::CursorBlinkOn(frame);
  // The position and shape of a hidden cursor stay zero, so moving it does not make the layout
  // differ and force a redraw.
  if (crtc.CursorVisible()) {
    l.cursorCell = crtc.CursorCell();
    l.cursorStart = crtc.CursorStart();
    l.cursorEnd = crtc.CursorEnd();
  }
  l.charBlinkOn = pc::VideoTiming::CharBlinkOn(frame);
  return l;
}

void IndexedFrame::DrawIndices(const pc::VgaAdapter& vga, std::int64_t microseconds) {
  render::DrawColourNumbers(vga, microseconds, indices_.data());
  for (int y = 0; y < kH; ++y) {
    std::uint16_t seen = 0;
    const std::uint8_t* row = &indices_[static_cast<std::size_t>(y) * kW];
    // Each colour number sets its own bit, so a row showing colours 1 and 4 gets 0x12. Numbers
    // must stay below 16 to fit the mask.
    for (int x = 0; x < kW; ++x) seen = static_cast<std::uint16_t>(seen | 1u << row[x]);
    rowColours_[static_cast<std::size_t>(y)] = seen;
  }
  const pc::CrtController& crtc = vga.crtc();
  cursorBlinks_ = crtc.CursorVisible() && crtc.CursorCell() < kCells &&
                  crtc.CursorStart() <= crtc.CursorEnd() && crtc.CursorStart() < 16;
  textBlinks_ = false;
  // Blinking text counts only if its two colours differ: attribute 0x87 (7 on 0) blinks visibly,
  // 0xF7 (7 on 7) does not.
  if (vga.attributes().blinkEnabled)
    for (int cell = 0; cell < kCells && !textBlinks_; ++cell)
      textBlinks_ = (vga.CellAttr(cell) & 0x80) != 0 &&
                    (vga.CellAttr(cell) & 0x0F) != ((vga.CellAttr(cell) >> 4) & 7);
}

RowSpan IndexedFrame::Recolour(std::uint16_t colourMask) {
  // Starts out inverted, which reads as empty until a row changes. Unchanged rows between two
  // changed ones end up inside the span.
  RowSpan span{kH, 0};
  for (int y = 0; y < kH; ++y) {
    if ((rowColours_[static_cast<std::size_t>(y)] & colourMask) == 0) continue;
    const std::size_t row = static_cast<std::size_t>(y) * kW;
    bool changed = false;
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t p = colours_[indices_[row + x]];
      changed |= p != pixels_[row + x];
      pixels_[row + x] = p;
    }
    if (changed) {
      span.first = std::min(span.first, y);
      span.last = y + 1;
    }
  }
  return span;
}

RowSpan IndexedFrame::Update(const pc::VgaAdapter& vga, std::int64_t microseconds) {
  const std::int64_t frame = pc::VideoTiming::FrameAt(microseconds);
  // Nothing was written and no blink phase that shows has turned: the picture stands.
  if (valid_ && vga.changes() == changes_) {
    const bool cursorTurned =
        cursorBlinks_ && pc::VideoTiming::CursorBlinkOn(frame) != layout_.cursorShown;
    const bool blinkTurned =
        textBlinks_ && pc::VideoTiming::CharBlinkOn(frame) != layout_.charBlinkOn;
    if (!cursorTurned && !blinkTurned) return {};
  }
  changes_ = vga.changes();

  Layout layout = LayoutOf(vga, frame);
  // Taking over the old phase keeps the comparison below from seeing a difference that no cell
  // displays.
  if (!textBlinks_) layout.charBlinkOn = layout_.charBlinkOn;  // phases that show nothing
  std::uint16_t mask = 0;
  if (!valid_ || !(layout == layout_)) {
    DrawIndices(vga, microseconds);
    layout.charBlinkOn = pc::VideoTiming::CharBlinkOn(frame);  // the phase just drawn
    layout_ = std::move(layout);
    // New numbers can put any colour anywhere, so every row has to be coloured again.
    mask = 0xFFFF;
  }
  const render::TextColours colours = render::CurrentTextColours(vga);
  for (int n = 0; n < 16; ++n)
    if (!valid_ || colours[static_cast<std::size_t>(n)] != colours_[static_cast<std::size_t>(n)])
      mask = static_cast<std::uint16_t>(mask | 1u << n);
  colours_ = colours;
  const bool first = !valid_;
  valid_ = true;
  if (mask == 0) return {};
  const RowSpan changed = Recolour(mask);
  // The pixels start as zero, so a black first picture would compare as unchanged; the first
  // update therefore reports the whole frame.
  return first ? RowSpan{0, kH} : changed;
}

}  // namespace window
