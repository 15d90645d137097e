// SPDX-License-Identifier: MIT
// The indexed frame the window and the web page keep: what it redraws, what it reports as
// changed, and that it always shows the renderer's picture.
#include "render/indexed_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "render/frame_renderer.h"
#include "tests/render/busy_screen.h"

namespace {

constexpr int kW = render::kFrameWidth, kH = render::kFrameHeight;

class IndexedFrameTest : public ::testing::Test {
 protected:
  pc::Machine machine;
  render::IndexedFrame frame;
  std::vector<std::uint32_t> rendered = std::vector<std::uint32_t>(kW * kH);

  // The indexed frame shows what the renderer draws.
  void ExpectSameAsRenderer(std::int64_t time) {
    render::RenderFrame(machine.vga(), time, rendered.data());
    ASSERT_EQ(frame.Pixels(), rendered);
  }
};

TEST_F(IndexedFrameTest, PaletteChangesMarkOnlyTheCellsShowingTheColour) {
  pc::VgaAdapter& vga = machine.vga();
  vga.SetCell(80 * 3 + 10, 'K', 0x05);  // magenta on row 3 only
  vga.WritePort(0x3D4, 0x0A);
  vga.WritePort(0x3D5, 0x20);  // cursor off
  const render::Rect whole = render::Bounds(frame.Update(vga, 0));
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.right, kW);
  EXPECT_EQ(whole.bottom, kH);
  ExpectSameAsRenderer(0);
  EXPECT_TRUE(frame.Update(vga, 20'000).empty());

  // A colour alone: the pixels of the letter's strokes in cell 10 of row 3, not its margins.
  const std::vector<std::uint32_t> before = frame.Pixels();
  vga.WritePort(0x3C8, 5);  // DAC entry 5, the magenta
  for (std::uint8_t v : {63, 10, 63}) vga.WritePort(0x3C9, v);
  const render::Damage magenta = frame.Update(vga, 40'000);
  ASSERT_EQ(magenta.size(), 1u);
  ExpectSameAsRenderer(40'000);
  render::Rect changed{kW, kH, 0, 0};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (rendered[static_cast<std::size_t>(y * kW + x)] !=
          before[static_cast<std::size_t>(y * kW + x)])
        changed = {std::min(changed.left, x), std::min(changed.top, y),
                   std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
  EXPECT_EQ(magenta[0].left, changed.left);
  EXPECT_EQ(magenta[0].top, changed.top);
  EXPECT_EQ(magenta[0].right, changed.right);
  EXPECT_EQ(magenta[0].bottom, changed.bottom);
  EXPECT_GE(changed.left, 90);
  EXPECT_LE(changed.right, 99);
  EXPECT_GE(changed.top, 48);
  EXPECT_LE(changed.bottom, 64);
  EXPECT_LT(changed.height(), 16);  // the glyph's blank rows are left out

  // The cells written, and nothing else: one rectangle for each run of cells on a row.
  vga.SetCell(80 * 20 + 79, 'X', 0x07);
  vga.SetCell(80 * 22 + 40, 'Y', 0x07);
  vga.SetCell(80 * 22 + 41, 'Z', 0x07);
  const render::Damage text = frame.Update(vga, 60'000);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].left, 79 * 9);
  EXPECT_EQ(text[0].right, kW);
  EXPECT_EQ(text[0].top, 320);
  EXPECT_EQ(text[0].bottom, 336);
  EXPECT_EQ(text[1].left, 40 * 9);
  EXPECT_EQ(text[1].right, 42 * 9);
  EXPECT_EQ(text[1].top, 352);
  EXPECT_EQ(text[1].bottom, 368);
  ExpectSameAsRenderer(60'000);

  // Runs of the same columns on adjacent rows make one rectangle.
  for (int row = 5; row <= 8; ++row) vga.SetCell(80 * row + 7, 'Q', 0x1F);
  const render::Damage column = frame.Update(vga, 60'000);
  ASSERT_EQ(column.size(), 1u);
  EXPECT_EQ(column[0].top, 80);
  EXPECT_EQ(column[0].bottom, 144);
  EXPECT_EQ(column[0].width(), 9);
  // Too many runs: their bounds.
  for (int row = 0; row < 20; row += 2) vga.SetCell(80 * row + row, '#', 0x2E);
  const render::Damage scattered = frame.Update(vga, 60'000);
  ASSERT_EQ(scattered.size(), 1u);
  EXPECT_EQ(scattered[0].left, 0);
  EXPECT_EQ(scattered[0].right, 19 * 9);
  ExpectSameAsRenderer(60'000);

  // A glyph drawn again: the cells that show its code.
  vga.SetCell(80 * 5 + 3, 0xD3, 0x07);
  frame.Update(vga, 60'000);
  const std::uint8_t rows[16] = {0xFF, 0, 0xFF};
  vga.SetGlyphRows(0xD3, rows);
  const render::Rect glyph = render::Bounds(frame.Update(vga, 60'000));
  EXPECT_EQ(glyph.left, 27);
  EXPECT_EQ(glyph.right, 36);
  EXPECT_EQ(glyph.top, 80);
  EXPECT_EQ(glyph.bottom, 96);
  ExpectSameAsRenderer(60'000);
}

// A write that stores what was there already leaves the picture as it is, so a front-end has
// nothing to wait for; one that changes a colour, the cursor or the text does not.
TEST_F(IndexedFrameTest, OnlyAWriteThatChangesThePictureLeavesItBehind) {
  pc::VgaAdapter& vga = machine.vga();
  const auto dac = [&](std::uint8_t index, std::uint8_t r) {
    vga.WritePort(0x3C8, index);
    for (const std::uint8_t c : {r, std::uint8_t{0}, std::uint8_t{0}}) vga.WritePort(0x3C9, c);
  };
  dac(1, 40);
  frame.Update(vga, 0);
  EXPECT_FALSE(frame.Behind(vga));
  dac(1, 40);  // the same colour again
  EXPECT_FALSE(frame.Behind(vga));
  EXPECT_TRUE(frame.Update(vga, 0).empty());
  dac(1, 41);
  EXPECT_TRUE(frame.Behind(vga));
  frame.Update(vga, 0);
  vga.SetCursorCell(vga.crtc().CursorCell() + 1);
  EXPECT_TRUE(frame.Behind(vga));
  frame.Update(vga, 0);
  vga.SetCell(5, vga.CellChar(5), vga.CellAttr(5));  // memory written, if with the same bytes
  EXPECT_TRUE(frame.Behind(vga));
  // The character width, the palette registers, the monitor's shape.
  frame.Update(vga, 0);
  vga.WritePort(0x3C4, 0x01);
  vga.WritePort(0x3C5, vga.sequencer().regs[1] | 0x01);  // 8-dot characters
  EXPECT_TRUE(frame.Behind(vga));
  frame.Update(vga, 0);
  vga.SetPaletteRegister(7, 9);
  EXPECT_TRUE(frame.Behind(vga));
  frame.Update(vga, 0);
  vga.SetSquarePixels(true);
  EXPECT_TRUE(frame.Behind(vga));
  frame.Update(vga, 0);
  EXPECT_FALSE(frame.Behind(vga));
}

TEST_F(IndexedFrameTest, TheCursorAndBlinkingTextTurnWithTheirPhases) {
  pc::VgaAdapter& vga = machine.vga();  // the shell screen's cursor blinks
  frame.Update(vga, 0);
  EXPECT_TRUE(frame.cursorBlinks());
  EXPECT_FALSE(frame.textBlinks());
  EXPECT_EQ(frame.NextOwnChange(0), pc::VideoTiming::kCursorBlinkFrames);
  EXPECT_EQ(frame.NextOwnChange(20), 24);
  const std::int64_t cursorOff = pc::VideoTiming::FrameStart(pc::VideoTiming::kCursorBlinkFrames);
  EXPECT_FALSE(frame.Update(vga, cursorOff).empty());
  ExpectSameAsRenderer(cursorOff);

  vga.SetCell(500, 'B', 0x8E);  // blinking yellow
  frame.Update(vga, cursorOff);
  EXPECT_TRUE(frame.textBlinks());
  const std::int64_t blinkOff = pc::VideoTiming::FrameStart(pc::VideoTiming::kCharBlinkFrames);
  // The blinking cell (row 6, column 20) and the cursor's cell (row 4, column 0), whose
  // phase turns on again.
  const render::Rect blinking = render::Bounds(frame.Update(vga, blinkOff));
  EXPECT_EQ(blinking.left, 0);
  EXPECT_EQ(blinking.right, 21 * 9);
  EXPECT_EQ(blinking.top, 4 * 16);
  EXPECT_EQ(blinking.bottom, 7 * 16);
  ExpectSameAsRenderer(blinkOff);

  // Without the cursor only the text turns, every 16 frames; a still picture never does.
  vga.WritePort(0x3D4, 0x0A);
  vga.WritePort(0x3D5, 0x20);
  frame.Update(vga, blinkOff);
  EXPECT_EQ(frame.NextOwnChange(20), 32);
  vga.SetCell(500, 'B', 0x0E);
  frame.Update(vga, blinkOff);
  EXPECT_EQ(frame.NextOwnChange(20), -1);
}

TEST_F(IndexedFrameTest, EveryCodeAttributeAndPhaseIsTheRenderersPicture) {
  pc::VgaAdapter& vga = machine.vga();
  render_fixture::FillBusyScreen(vga);
  vga.SetCursorCell(1250);
  vga.SetCursorShape(0x02, 0x0C);
  // Each step turns the text phase, the cursor phase, or both.
  for (int frameNumber : {1, 16, 25, 33, 40}) {
    SCOPED_TRACE(frameNumber);
    const std::int64_t time = pc::VideoTiming::FrameStart(frameNumber);
    frame.Update(vga, time);
    ExpectSameAsRenderer(time);
  }
  // Colours changed on a busy screen: every pixel that changed lies in the damage.
  const std::int64_t time = pc::VideoTiming::FrameStart(40);
  for (int entry : {3, 12, 20}) {
    SCOPED_TRACE(entry);
    const std::vector<std::uint32_t> before = frame.Pixels();
    vga.WritePort(0x3C8, static_cast<std::uint8_t>(entry));
    for (std::uint8_t v : {std::uint8_t{50}, std::uint8_t{5}, std::uint8_t{33}})
      vga.WritePort(0x3C9, v);
    const render::Damage damage = frame.Update(vga, time);
    ExpectSameAsRenderer(time);
    int outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kW + x);
        const bool inside = std::any_of(damage.begin(), damage.end(), [&](const render::Rect& r) {
          return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
        if (rendered[i] != before[i] && !inside) ++outside;
      }
    EXPECT_EQ(outside, 0);
  }
}

}  // namespace
