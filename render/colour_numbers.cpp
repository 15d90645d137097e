// SPDX-License-Identifier: MIT
#include "render/colour_numbers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace render {

namespace {

// Draws text cells as colour numbers, eight pixels at a time. LookAt gathers what the cells of a
// frame share, DrawColourNumbers clips the requested block and finds each cell's place in the
// output, and DrawCell paints the scan lines by combining 64-bit words with masks built once in
// advance. The row stride comes from the adapter's current character width, so the output buffer
// must be laid out for that width.
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// For each glyph row byte, its eight pixels as bytes 0xFF (ink) or 0x00, leftmost first.
struct RowMasks {
  std::array<std::uint64_t, 256> masks{};
  RowMasks() {
    for (int bits = 0; bits < 256; ++bits) {
      std::array<std::uint8_t, 8> pixels{};
      for (int x = 0; x < 8; ++x)
        pixels[static_cast<std::size_t>(x)] = (bits & (0x80 >> x)) != 0 ? 0xFF : 0x00;
      // Copying bytes rather than shifting keeps the leftmost pixel first in memory on either byte
      // order; DrawCell stores the word the same way.
      std::memcpy(&masks[static_cast<std::size_t>(bits)], pixels.data(), pixels.size());
    }
  }
};
const RowMasks kRowMasks;

// What is the same for every cell of a frame.
struct FrameLook {
  Screen screen;
  int mapA = 0, mapB = 0;  // the font maps of attribute bit 3 set and clear
  bool blinkEnabled = false;
  bool blinkShown = false;  // blinking text shows its foreground
  int cursorCell = -1;      // the cell the cursor covers in this frame, if any
  int cursorStart = 0, cursorEnd = 0;
};

FrameLook LookAt(const pc::VgaAdapter& vga, std::int64_t microseconds) {
  const std::int64_t frame = pc::VideoTiming::FrameAt(microseconds);
  const pc::CrtController& crtc = vga.crtc();
  FrameLook look;
  look.screen = ScreenOf(vga);
  look.mapA = vga.sequencer().CharacterMapA();
  look.mapB = vga.sequencer().CharacterMapB();
  look.blinkEnabled = vga.attributes().blinkEnabled;
  look.blinkShown = pc::VideoTiming::CharBlinkOn(frame);
  // Otherwise cursorCell stays -1, which matches no cell, as cells count from 0.
  if (crtc.CursorVisible() && pc::VideoTiming::CursorBlinkOn(frame)) {
    look.cursorCell = crtc.CursorCell();
    look.cursorStart = crtc.CursorStart();
    look.cursorEnd = crtc.CursorEnd();
  }
  return look;
}

// Draws `lines` scan lines of a cell.
void DrawCell(const pc::VgaAdapter& vga, const FrameLook& look, int cell, int lines,
              std::uint8_t* out) {
  const std::uint8_t code = vga.CellChar(cell);
  const std::uint8_t attr = vga.CellAttr(cell);
  const auto background =
      static_cast<std::uint8_t>(look.blinkEnabled ? (attr >> 4) & 7 : attr >> 4);
  // A hidden character takes its background as foreground, so its ink vanishes without a separate
  // drawing path.
  const bool hidden = look.blinkEnabled && (attr & 0x80) != 0 && !look.blinkShown;
  const auto foreground = static_cast<std::uint8_t>(hidden ? background : attr & 15);
  // Multiplying copies the number into all eight bytes: 7 becomes 0x0707070707070707.
  const std::uint64_t backgroundBytes = background * kEveryByte;
  // XOR with this difference turns background into foreground where the mask is 0xFF. For
  // foreground 14 on background 1 the difference is 15: ink gives 1 ^ 15 = 14, the rest stays 1.
  const std::uint64_t differenceBytes = (foreground ^ background) * kEveryByte;
  const int cellWidth = look.screen.cellWidth;
  const int stride = look.screen.width();
  const bool ninth = cellWidth == 9;
  const bool lineGraphics = code >= 192 && code <= 223;
  const std::uint8_t* glyph = vga.GlyphRows((attr & 0x08) != 0 ? look.mapA : look.mapB, code);
  const bool cursorHere = cell == look.cursorCell;
  for (int line = 0; line < lines; ++line, out += stride) {
    // Both ends are included; a start beyond the end draws no cursor.
    if (cursorHere && line >= look.cursorStart && line <= look.cursorEnd) {
      std::memset(out, foreground, static_cast<std::size_t>(cellWidth));  // the whole width
      continue;
    }
    const std::uint64_t eight = backgroundBytes ^ (differenceBytes & kRowMasks.masks[glyph[line]]);
    std::memcpy(out, &eight, sizeof eight);
    if (ninth) out[8] = lineGraphics ? out[7] : background;
  }
}

}  // namespace

Screen ScreenOf(const pc::VgaAdapter& vga) {
  return {vga.sequencer().EightDotCharacters() ? 8 : 9, vga.crtc().CharacterHeight()};
}

void DrawColourNumbers(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint8_t* numbers,
                       const CellRect& cells) {
  const FrameLook look = LookAt(vga, microseconds);
  const Screen& screen = look.screen;
  // Clipping also makes an empty or reversed block draw nothing.
  const int left = std::max(cells.left, 0), right = std::min(cells.right, kColumns);
  const int top = std::max(cells.top, 0), bottom = std::min(cells.bottom, screen.rows());
  for (int row = top; row < bottom; ++row) {
    const int lines = std::min(screen.cellHeight, kFrameHeight - row * screen.cellHeight);
    for (int column = left; column < right; ++column)
      DrawCell(vga, look, row * kColumns + column, lines,
               numbers + static_cast<std::ptrdiff_t>(row) * screen.cellHeight * screen.width() +
                   column * screen.cellWidth);
  }
}

}  // namespace render
