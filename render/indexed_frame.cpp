// SPDX-License-Identifier: MIT
#include "render/indexed_frame.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace render {

namespace {

// The smallest rectangle holding `a` and `b`.
Rect Joined(const Rect& a, const Rect& b) {
  // An empty rectangle is skipped rather than measured: a default Rect sits at 0,0, and taking its
  // edges would pull every union to the frame's top-left corner.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The cells marked in `cells` as rectangles of frame pixels (see IndexedFrame::Update).
Damage RectsOf(const Screen& screen, const std::vector<std::uint8_t>& cells,
               std::size_t mostRects) {
  Damage rects;
  // One place more than the limit: a list that reaches mostRects + 1 entries is the sign of too
  // many, and later runs then go only into `bounds`.
  rects.reserve(mostRects + 1);
  Rect bounds;  // of the runs, once they are too many to keep apart
  const int w = screen.cellWidth, h = screen.cellHeight;
  for (int row = 0; row < screen.rows(); ++row) {
    int column = 0;
    while (column < kColumns) {
      if (!cells[static_cast<std::size_t>(row * kColumns + column)]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < kColumns && cells[static_cast<std::size_t>(row * kColumns + column)])
        ++column;
      // In pixels: columns 2 to 4 of row 1 with 9x16 cells give {18, 16, 45, 32}. The last row is
      // cut at the frame's bottom edge.
      const Rect run{first * w, row * h, column * w, std::min((row + 1) * h, kFrameHeight)};
      if (rects.size() > mostRects) {
        bounds = Joined(bounds, run);
        continue;
      }
      // A rectangle grows only when it ends exactly where this run starts and has the same
      // columns. The same run on row 2 starts at 32, so {18, 16, 45, 32} becomes {18, 16, 45, 48}.
      const auto above = std::find_if(rects.begin(), rects.end(), [&](const Rect& r) {
        return r.bottom == run.top && r.left == run.left && r.right == run.right;
      });
      if (above != rects.end()) {
        above->bottom = run.bottom;
      } else {
        rects.push_back(run);
      }
    }
  }
  // The kept rectangles join the bounds of the overflow here, so no run is lost when the list
  // collapses to one entry.
  if (rects.size() > mostRects) {
    bounds = Joined(bounds, Bounds(rects));
    rects.assign(1, bounds);
  }
  return rects;
}

// The part of `area` whose pixels show one of the colour numbers in `shown` (a bit each), or
// an empty rectangle.
Rect Showing(const std::uint8_t* numbers, int width, const Rect& area, std::uint16_t shown) {
  const auto shows = [&](int x, int y) {
    // The mask keeps the shift within the 16 bits of `shown`.
    return (shown >> (numbers[static_cast<std::size_t>(y * width + x)] & 15u) & 1u) != 0;
  };
  // Starts inside out, so the first pixel found sets every edge through min and max, and an area
  // without one stays empty.
  Rect found{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    int x = area.left;
    while (x < area.right && !shows(x, y)) ++x;
    if (x == area.right) continue;
    found.top = std::min(found.top, y);
    found.bottom = y + 1;
    found.left = std::min(found.left, x);
    // From the right, no further in than the widest row so far (or x, which shows).
    int last = area.right - 1;
    while (last >= found.right && !shows(last, y)) --last;
    found.right = std::max(found.right, last + 1);
  }
  return found.empty() ? Rect{} : found;
}

}  // namespace

Rect Bounds(const Damage& damage) {
  // Starts empty, which Joined passes over, so no damage gives an empty rectangle.
  Rect r;
  for (const Rect& d : damage) r = Joined(r, d);
  return r;
}

// The buffer is allocated once for kFramePixels; Update changes the shape by reading it with
// another stride and does not resize it.
IndexedFrame::IndexedFrame() : numbers_(kFramePixels, 0) {}

std::vector<std::uint32_t> IndexedFrame::Pixels() const {
  std::vector<std::uint32_t> pixels(screen_.pixels());
  ColourPixels(colours_, numbers_.data(), pixels.size(), pixels.data());
  return pixels;
}

IndexedFrame::Cursor IndexedFrame::CursorAt(const pc::VgaAdapter& vga, std::int64_t frame) const {
  const pc::CrtController& crtc = vga.crtc();
  Cursor c;
  // A hidden cursor keeps the default values, so two hidden ones compare equal wherever the
  // registers put them, and moving a cursor in its dark phase redraws nothing.
  if (!crtc.CursorVisible() || !pc::VideoTiming::CursorBlinkOn(frame)) return c;
  c.shown = true;
  c.cell = crtc.CursorCell();
  c.start = crtc.CursorStart();
  c.end = crtc.CursorEnd();
  return c;
}

void IndexedFrame::Redraw(const pc::VgaAdapter& vga, std::int64_t microseconds,
                          const std::vector<std::uint8_t>& redraw) {
  const int w = screen_.cellWidth, h = screen_.cellHeight, stride = screen_.width();
  for (int row = 0; row < screen_.rows(); ++row) {
    const int lines = std::min(h, kFrameHeight - row * h);
    int column = 0;
    while (column < kColumns) {
      if (!redraw[static_cast<std::size_t>(row * kColumns + column)]) {
        ++column;
        continue;
      }
      // A run of cells to draw again on this row.
      const int first = column;
      while (column < kColumns && redraw[static_cast<std::size_t>(row * kColumns + column)])
        ++column;
      DrawColourNumbers(vga, microseconds, numbers_.data(), CellRect{first, row, column, row + 1});
      for (int c = first; c < column; ++c) {
        // The colours the cell now shows, a bit each: pixels of 1 and 7 give 0x82. Update finds
        // the cells a palette change touches from this mask, so it has to be rebuilt whenever the
        // cell is drawn.
        std::uint16_t seen = 0;
        const std::uint8_t* pixel = &numbers_[static_cast<std::size_t>(row * h * stride + c * w)];
        for (int y = 0; y < lines; ++y, pixel += stride)
          for (int x = 0; x < w; ++x) seen = static_cast<std::uint16_t>(seen | 1u << pixel[x]);
        cellColours_[static_cast<std::size_t>(row * kColumns + c)] = seen;
      }
    }
  }
}

void IndexedFrame::NoteBlinking(const pc::VgaAdapter& vga, bool text) {
  const pc::CrtController& crtc = vga.crtc();
  // A cursor outside the screen, with its start after its end, or starting below the cell shows no
  // pixel, so its blink does not count as a change.
  cursorBlinks_ = crtc.CursorVisible() && crtc.CursorCell() < screen_.cells() &&
                  crtc.CursorStart() <= crtc.CursorEnd() && crtc.CursorStart() < screen_.cellHeight;
  // Without a memory write or a full redraw the attributes are the same, and the last answer still
  // holds.
  if (!text) return;
  textBlinks_ = false;
  const int cells = screen_.cells();
  // Bit 7 asks for blinking, but it shows only where foreground and background differ: 0x87 (7 on
  // 0) counts, 0x91 (1 on 1) does not. The character itself is not looked at.
  if (vga.attributes().blinkEnabled)
    for (int cell = 0; cell < cells && !textBlinks_; ++cell)
      textBlinks_ = (vga.CellAttr(cell) & 0x80) != 0 &&
                    (vga.CellAttr(cell) & 0x0F) != ((vga.CellAttr(cell) >> 4) & 7);
}

std::int64_t IndexedFrame::NextOwnChange(std::int64_t frame) const {
  using pc::VideoTiming;
  std::int64_t next = -1;
  for (const auto& [blinks, period] : {std::pair{cursorBlinks_, VideoTiming::kCursorBlinkFrames},
                                       std::pair{textBlinks_, VideoTiming::kCharBlinkFrames}}) {
    if (!blinks) continue;
    // The next multiple of the period strictly after `frame`: with a period of 8, frame 19 gives
    // 24, and so does frame 16.
    const std::int64_t turn = (frame / period + 1) * period;
    next = next < 0 ? turn : std::min(next, turn);
  }
  return next;
}

Damage IndexedFrame::Update(const pc::VgaAdapter& vga, std::int64_t microseconds) {
  const std::int64_t frame = pc::VideoTiming::FrameAt(microseconds);
  const Cursor cursor = CursorAt(vga, frame);
  const bool blinkOn = pc::VideoTiming::CharBlinkOn(frame);
  // Nothing was written and no blink phase that shows has turned: the picture stands.
  if (valid_ && vga.changes() == changes_) {
    const bool cursorTurned = cursorBlinks_ && cursor.shown != cursor_.shown;
    const bool blinkTurned = textBlinks_ && blinkOn != charBlinkOn_;
    if (!cursorTurned && !blinkTurned) return {};
  }
  changes_ = vga.changes();

  // A new shape or new font maps: everything again, the whole frame reported.
  const Screen screen = ScreenOf(vga);
  const std::array<int, 2> maps = {vga.sequencer().CharacterMapB(),
                                   vga.sequencer().CharacterMapA()};
  // The first update lands here too, because valid_ is still false, and that gives the per-cell
  // vectors their size before anything indexes them.
  const bool reshaped =
      !valid_ || screen != screen_ || maps != maps_ || vga.squarePixels() != squarePixels_;
  if (reshaped) {
    screen_ = screen;
    maps_ = maps;
    squarePixels_ = vga.squarePixels();
    cells_.assign(static_cast<std::size_t>(screen.cells()) * 2, 0);
    cellColours_.assign(static_cast<std::size_t>(screen.cells()), 0);
  }
  const int cells = screen_.cells();

  // The cells to draw again.
  std::vector<std::uint8_t>& redraw = redraw_;
  redraw.assign(static_cast<std::size_t>(cells), 0);
  // Switching blinking on or off changes what attribute bit 7 means in every cell, though no cell
  // byte changes.
  const bool everything = reshaped || vga.attributes().blinkEnabled != blinkEnabled_;
  // Text and font are compared only when display memory was written.
  const bool memoryWritten = everything || vga.memoryChanges() != memoryChanges_;
  memoryChanges_ = vga.memoryChanges();
  // Glyphs are compared 16 or 32 lines at a time, sizes the compiler compares inline; lines
  // below the character height are never written in practice.
  std::array<std::array<bool, 256>, 2> glyphChanged{};
  bool anyGlyph = false;
  const auto compare = [&](auto lines) {
    for (std::size_t m = 0; m < 2; ++m) {
      // With one map for both, the second copy in glyphs_ is not refreshed. That holds because
      // maps that come to differ count as a new shape, which compares both again and redraws
      // everything.
      if (m == 1 && maps_[1] == maps_[0]) {
        glyphChanged[1] = glyphChanged[0];
        break;
      }
      const std::uint8_t* now = vga.GlyphRows(maps_[m], 0);
      std::uint8_t* drawn = glyphs_[m].data();
      for (std::size_t code = 0; code < 256; ++code, now += 32, drawn += 32) {
        if (std::memcmp(drawn, now, lines) == 0) continue;
        glyphChanged[m][code] = anyGlyph = true;
        std::memcpy(drawn, now, lines);
      }
    }
  };
  if (memoryWritten) {
    if (screen_.cellHeight <= 16) {
      compare(std::integral_constant<std::size_t, 16>{});
    } else {
      compare(std::integral_constant<std::size_t, 32>{});
    }
  }
  const bool blinkTurned = blinkOn != charBlinkOn_;
  bool any = false;
  if (memoryWritten || everything || blinkTurned)
    for (int cell = 0; cell < cells; ++cell) {
      const std::uint8_t ch = vga.CellChar(cell), attr = vga.CellAttr(cell);
      std::uint8_t* drawn = &cells_[static_cast<std::size_t>(cell) * 2];
      // Attribute bit 3 picks the font map whose glyph flags apply: 0x1F looks in the second, 0x17
      // in the first.
      const bool again = everything || drawn[0] != ch || drawn[1] != attr ||
                         (anyGlyph && glyphChanged[(attr >> 3) & 1][ch]) ||
                         (blinkTurned && (attr & 0x80) != 0);
      drawn[0] = ch;
      drawn[1] = attr;
      redraw[static_cast<std::size_t>(cell)] = again;
      any = any || again;
    }
  // Both positions are marked: a cursor going from cell 10 to 11 must be wiped from 10 and drawn
  // in 11. The old cell may lie beyond a screen that has just shrunk, hence the range check.
  if (!(cursor == cursor_)) {
    for (const Cursor& c : {cursor, cursor_})
      if (c.shown && c.cell >= 0 && c.cell < cells) {
        redraw[static_cast<std::size_t>(c.cell)] = true;
        any = true;
      }
  }
  // Stored only now, since the comparisons above need the state that was drawn last.
  blinkEnabled_ = vga.attributes().blinkEnabled;
  charBlinkOn_ = blinkOn;
  cursor_ = cursor;
  if (any) Redraw(vga, microseconds, redraw);
  // Kept before the colour check below sets `any` and adds marks to `redraw`: from there on the
  // marks mean cells to report, not cells to draw.
  const bool drawn = any;

  // Cells that show a colour whose value changed.
  const TextColours colours = CurrentTextColours(vga);
  std::uint16_t recoloured = 0;
  for (int n = 0; n < 16; ++n)
    if (colours[static_cast<std::size_t>(n)] != colours_[static_cast<std::size_t>(n)])
      recoloured = static_cast<std::uint16_t>(recoloured | 1u << n);
  colours_ = colours;
  // Runs after Redraw, so cellColours_ already describes the new pixels. If colour 4 changed, the
  // mask is 0x10 and the cells with that bit are marked. The first update needs none of this,
  // having marked every cell.
  if (recoloured != 0 && valid_)
    for (int cell = 0; cell < cells; ++cell)
      if ((cellColours_[static_cast<std::size_t>(cell)] & recoloured) != 0)
        redraw[static_cast<std::size_t>(cell)] = any = true;
  valid_ = true;
  // Taken even when nothing is reported, so that Behind measures from the adapter as it was last
  // examined.
  look_.Take(vga);
  NoteBlinking(vga, memoryWritten || everything);
  if (!any) return {};
  if (reshaped) return {Rect{0, 0, screen_.width(), kFrameHeight}};
  Damage damage = RectsOf(screen_, redraw, kMostRects);
  // Only colours changed: the rectangles narrow to the pixels that show them (a pulse on
  // lettering changes its strokes, not the cells' margins).
  if (!drawn) {
    for (Rect& r : damage) r = Showing(numbers_.data(), screen_.width(), r, recoloured);
    std::erase_if(damage, [](const Rect& r) { return r.empty(); });
  }
  return damage;
}

}  // namespace render
