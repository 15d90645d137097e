// SPDX-License-Identifier: MIT
#include "host/terminal/pixel_picture.h"

#include <algorithm>
#include <cstring>

#include "render/colour_numbers.h"

namespace terminal {

namespace {

// Fits the adapter's frame into the terminal's pixel area and tracks which parts differ from what
// was last sent. LayOutPicture chooses size and place, and Layout turns them into tables from
// picture pixels to frame pixels. Render draws colour numbers and notes, for each frame row, the
// first and last changed column; Changed tests rectangles against those ranges, and Sent makes the
// drawn frame the new reference. The order for each frame is Render, Changed, Sent.
constexpr int kFrameWidth = render::kFrameWidth, kFrameHeight = render::kFrameHeight;

}  // namespace

PixelLayout LayOutPicture(const TerminalGeometry& geometry, bool keepLastRowFree) {
  PixelLayout layout;
  layout.cell = geometry.cell;
  // An unknown cell size is taken as 10x20, which also keeps the divisions below from dividing by
  // zero.
  if (layout.cell.width <= 0 || layout.cell.height <= 0) layout.cell = {10, 20};
  // Sizes in 64 bits: cells and counts come from the terminal.
  const std::int64_t rows = std::max(geometry.size.rows - (keepLastRowFree ? 1 : 0), 1);
  const std::int64_t areaWidth =
      std::int64_t{std::max(geometry.size.columns, 1)} * layout.cell.width;
  const std::int64_t areaHeight = rows * layout.cell.height;
  std::int64_t width = areaWidth, height = areaHeight - (keepLastRowFree ? 6 : 0);
  if (geometry.maxImageWidth > 0) width = std::min<std::int64_t>(width, geometry.maxImageWidth);
  if (geometry.maxImageHeight > 0) height = std::min<std::int64_t>(height, geometry.maxImageHeight);
  width = std::max<std::int64_t>(width, 1);
  height = std::max<std::int64_t>(height, 1);
  // The largest whole scale that fits both ways; it is 0 when the area is smaller than the frame,
  // and the branches below then shrink the picture.
  layout.scale = static_cast<int>(
      std::min({width / kFrameWidth, height / kFrameHeight, std::int64_t{kMaxScale}}));
  if (layout.scale >= 1) {
    layout.width = kFrameWidth * layout.scale;
    layout.height = kFrameHeight * layout.scale;
  } else if (width * kFrameHeight <= height * kFrameWidth) {
    // The width is the tighter limit; the test cross-multiplies to compare the proportions without
    // rounding. The height follows from the width and is at least 1.
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(std::max<std::int64_t>(width * kFrameHeight / kFrameWidth, 1));
  } else {
    layout.height = static_cast<int>(height);
    layout.width = static_cast<int>(std::max<std::int64_t>(height * kFrameWidth / kFrameHeight, 1));
  }
  // Centred, then rounded down to a whole cell: 800 pixels around a 720-pixel picture leave 40 on
  // the left, column 4 with 10-pixel cells.
  layout.column = static_cast<int>(std::max<std::int64_t>((areaWidth - layout.width) / 2, 0) /
                                   layout.cell.width);
  layout.row = static_cast<int>(std::max<std::int64_t>((areaHeight - layout.height) / 2, 0) /
                                layout.cell.height);
  return layout;
}

PixelPicture::PixelPicture()
    : numbers_(render::kFramePixels),
      shown_(render::kFramePixels),
      changedFirst_(kFrameHeight),
      changedLast_(kFrameHeight) {}

void PixelPicture::Layout(const PixelLayout& layout) {
  layout_ = layout;
  const int sourceWidth = screen_.width();
  // The frame pixel under the centre of each picture pixel: pixel for pixel at whole scales
  // (of a 720-pixel frame; a 640-pixel one is widened to the same place).
  sourceColumn_.resize(static_cast<std::size_t>(layout.width));
  // At twice the width of a 720-pixel frame, x = 0 and 1 both give column 0, and x = 2 gives
  // column 1.
  for (int x = 0; x < layout.width; ++x)
    sourceColumn_[static_cast<std::size_t>(x)] = static_cast<std::size_t>(
        (2 * std::int64_t{x} + 1) * sourceWidth / (2 * std::int64_t{layout.width}));
  sourceRow_.resize(static_cast<std::size_t>(layout.height));
  // Holds the offset of the row's first pixel, not the row number, so Changed divides by the width
  // to get the row back.
  for (int y = 0; y < layout.height; ++y)
    sourceRow_[static_cast<std::size_t>(y)] =
        static_cast<std::size_t>((2 * std::int64_t{y} + 1) * kFrameHeight /
                                 (2 * std::int64_t{layout.height})) *
        static_cast<std::size_t>(sourceWidth);
  Forget();
}

bool PixelPicture::Render(const pc::VgaAdapter& vga, std::int64_t frame) {
  // Must come before drawing: the tables and the row length in numbers_ depend on the screen's
  // width.
  if (render::ScreenOf(vga) != screen_) {  // the adapter's frame changed its shape
    screen_ = render::ScreenOf(vga);
    Layout(layout_);
  }
  const int width = screen_.width(), cells = screen_.cells();
  render::DrawColourNumbers(vga, pc::VideoTiming::FrameStart(frame), numbers_.data());
  colours_ = render::CurrentTextColours(vga);

  charBlinks_ = false;
  if (vga.attributes().blinkEnabled)
    for (int cell = 0; cell < cells && !charBlinks_; ++cell)
      charBlinks_ = (vga.CellAttr(cell) & 0x80) != 0;
  const pc::CrtController& crtc = vga.crtc();
  cursorBlinks_ = crtc.CursorVisible() && crtc.CursorStart() <= crtc.CursorEnd() &&
                  crtc.CursorCell() >= 0 && crtc.CursorCell() < cells;

  // The row ranges are left as they were, since Changed does not read them while everything_ is
  // set.
  if (everything_) return true;
  // A pixel changed when its colour number did, or (taken cell by cell) its colour did.
  unsigned recoloured = 0;
  for (std::size_t n = 0; n < colours_.size(); ++n)
    if (colours_[n] != shownColours_[n]) recoloured |= 1u << n;
  for (int y = 0; y < kFrameHeight; ++y) {
    const std::uint8_t* now = &numbers_[static_cast<std::size_t>(y * width)];
    const std::uint8_t* was = &shown_[static_cast<std::size_t>(y * width)];
    // An unchanged row keeps this empty range, which min and max below can still widen. The scans
    // need no bounds check because memcmp has found a difference.
    int first = width, last = -1;
    if (std::memcmp(now, was, static_cast<std::size_t>(width)) != 0) {
      first = 0;
      while (now[first] == was[first]) ++first;
      last = width - 1;
      while (now[last] == was[last]) --last;
    }
    changedFirst_[static_cast<std::size_t>(y)] = first;
    changedLast_[static_cast<std::size_t>(y)] = last;
  }
  if (recoloured != 0)
    for (int cell = 0; cell < cells; ++cell) {
      // The colours a cell may show: its foreground, its background with or without bit 7.
      const unsigned attr = vga.CellAttr(cell);
      // Covers both meanings of bit 7, at the cost of sometimes marking a cell needlessly:
      // attribute 0x9F counts colours 15, 9 and 1.
      const unsigned shows = 1u << (attr & 15) | 1u << (attr >> 4) | 1u << (attr >> 4 & 7);
      if ((shows & recoloured) == 0) continue;
      const int left = cell % render::kColumns * screen_.cellWidth;
      const int top = cell / render::kColumns * screen_.cellHeight;
      for (int y = top; y < std::min(top + screen_.cellHeight, kFrameHeight); ++y) {
        int& first = changedFirst_[static_cast<std::size_t>(y)];
        int& last = changedLast_[static_cast<std::size_t>(y)];
        first = std::min(first, left);
        last = std::max(last, left + screen_.cellWidth - 1);
      }
    }
  for (int y = 0; y < kFrameHeight; ++y)
    if (changedLast_[static_cast<std::size_t>(y)] >= 0) return true;
  return false;
}

bool PixelPicture::Changed(int left, int top, int right, int bottom) const {
  if (everything_) return true;
  right = std::min(right, layout_.width);
  bottom = std::min(bottom, layout_.height);
  if (left >= right || top >= bottom) return false;
  const auto firstColumn = static_cast<int>(sourceColumn_[static_cast<std::size_t>(left)]);
  const auto lastColumn = static_cast<int>(sourceColumn_[static_cast<std::size_t>(right - 1)]);
  const auto width = static_cast<std::size_t>(screen_.width());
  const std::size_t firstRow = sourceRow_[static_cast<std::size_t>(top)] / width;
  const std::size_t lastRow = sourceRow_[static_cast<std::size_t>(bottom - 1)] / width;
  // A row keeps one range, so changes at columns 10 and 700 also mark a tile between them. That
  // may send too much but misses no change.
  for (std::size_t row = firstRow; row <= lastRow; ++row)
    if (changedFirst_[row] <= lastColumn && changedLast_[row] >= firstColumn) return true;
  return false;
}

// To be called once the changed parts have been written out; until the next Render, Changed then
// reports nothing.
void PixelPicture::Sent() {
  shown_ = numbers_;
  shownColours_ = colours_;
  everything_ = false;
  std::fill(changedFirst_.begin(), changedFirst_.end(), screen_.width());
  std::fill(changedLast_.begin(), changedLast_.end(), -1);
}

std::int64_t PixelPicture::NextOwnChange(std::int64_t frame) const {
  std::int64_t next = -1;
  for (const auto& [blinks, period] :
       {std::pair{charBlinks_, pc::VideoTiming::kCharBlinkFrames},
        std::pair{cursorBlinks_, pc::VideoTiming::kCursorBlinkFrames}}) {
    if (!blinks) continue;
    // The next multiple of the period strictly after `frame`: with a period of 16, frame 15 gives
    // 16 and frame 16 gives 32.
    const std::int64_t flip = (frame / period + 1) * period;
    next = next < 0 ? flip : std::min(next, flip);
  }
  return next;
}

}  // namespace terminal
