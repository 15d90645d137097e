#include "render/frame_renderer.h"

#include <array>

namespace render {

namespace {

// For each glyph row byte, eight all-ones or all-zero masks, leftmost pixel first.
struct RowMasks {
  std::array<std::array<std::uint32_t, 8>, 256> masks{};
  RowMasks() {
    for (int bits = 0; bits < 256; ++bits)
      for (int x = 0; x < 8; ++x)
        masks[static_cast<std::size_t>(bits)][static_cast<std::size_t>(x)] =
            (bits & (0x80 >> x)) != 0 ? 0xFFFFFFFFu : 0u;
  }
};
const RowMasks kRowMasks;

}  // namespace

void RenderFrame(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint32_t* pixels) {
  using pc::VideoTiming;
  const std::int64_t frame = VideoTiming::FrameAt(microseconds);
  const pc::AttributeController& attr = vga.attributes();
  const bool blinkShown = VideoTiming::CharBlinkOn(frame);

  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) {
    const auto& e = vga.dac().entries[attr.DacIndex(i)];
    colours[static_cast<std::size_t>(i)] = (std::uint32_t{pc::DacTo8Bit(e[0])} << 16) |
                                           (std::uint32_t{pc::DacTo8Bit(e[1])} << 8) |
                                           pc::DacTo8Bit(e[2]);
  }

  const pc::CrtController& crtc = vga.crtc();
  const bool cursorShown = crtc.CursorVisible() && VideoTiming::CursorBlinkOn(frame);
  const int cursorCell = crtc.CursorCell();

  for (int cell = 0; cell < 2000; ++cell) {
    const std::uint8_t ch = vga.CellChar(cell);
    const std::uint8_t at = vga.CellAttr(cell);
    int fg = at & 15;
    int bg = attr.blinkEnabled ? (at >> 4) & 7 : at >> 4;
    if (attr.blinkEnabled && (at & 0x80) != 0 && !blinkShown) fg = bg;
    const std::uint32_t fgc = colours[static_cast<std::size_t>(fg)];
    const std::uint32_t bgc = colours[static_cast<std::size_t>(bg)];
    const std::uint32_t diff = fgc ^ bgc;
    const bool lineGraphics = ch >= 192 && ch <= 223;
    const std::uint8_t* glyph = vga.GlyphRows(ch);
    std::uint32_t* out = pixels + (cell / 80) * 16 * kFrameWidth + (cell % 80) * 9;
    const bool cursorHere = cursorShown && cell == cursorCell;
    for (int line = 0; line < 16; ++line, out += kFrameWidth) {
      if (cursorHere && line >= crtc.CursorStart() && line <= crtc.CursorEnd()) {
        for (int x = 0; x < 9; ++x) out[x] = fgc;  // the cursor covers the whole cell width
        continue;
      }
      const auto& m = kRowMasks.masks[glyph[line]];
      for (int x = 0; x < 8; ++x) out[x] = bgc ^ (diff & m[static_cast<std::size_t>(x)]);
      out[8] = lineGraphics ? out[7] : bgc;
    }
  }
}

bool FrameRenderer::Render(const pc::VgaAdapter& vga, std::int64_t microseconds,
                           std::uint32_t* pixels) {
  using pc::VideoTiming;
  const std::int64_t frame = VideoTiming::FrameAt(microseconds);
  const bool charBlink = VideoTiming::CharBlinkOn(frame);
  // A hidden cursor's blink phase changes nothing on the screen.
  const bool cursorBlink = vga.crtc().CursorVisible() && VideoTiming::CursorBlinkOn(frame);
  if (valid_ && changes_ == vga.changes() && charBlink == charBlink_ && cursorBlink == cursorBlink_)
    return false;
  RenderFrame(vga, microseconds, pixels);
  valid_ = true;
  changes_ = vga.changes();
  charBlink_ = charBlink;
  cursorBlink_ = cursorBlink;
  return true;
}

}  // namespace render
