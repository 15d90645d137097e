// Where the picture goes and how it is scaled: placement, starting sizes, the scaler's
// sharp-bilinear property, and the indexed frame against the renderer.
#include "host/window/picture_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/window/indexed_frame.h"
#include "host/window/scaler.h"
#include "platform/machine.h"
#include "render/frame_renderer.h"
#include "tests/render/busy_screen.h"

namespace {

using host::Scaling;
using window::Placement;
using window::Size;

constexpr int kW = render::kFrameWidth, kH = render::kFrameHeight;

TEST(PicturePlacement, ShapesAndFilters) {
  struct Case {
    Scaling scaling;
    Size output;
    Placement placement;
  };
  const Case cases[] = {
      // 4:3 letterboxed, sharp.
      {Scaling::SharpBilinear, {1920, 1080}, {240, 0, 1440, 1080, true}},
      {Scaling::SharpBilinear, {1376, 1200}, {0, 84, 1376, 1032, true}},
      {Scaling::SharpBilinear, {720, 540}, {0, 0, 720, 540, true}},
      // Square pixels at whole multiples, bordered; a window too small fits as it can.
      {Scaling::Integer, {1920, 1080}, {240, 140, 1440, 800, false}},
      {Scaling::Integer, {720, 400}, {0, 0, 720, 400, false}},
      {Scaling::Integer, {540, 400}, {0, 50, 540, 300, true}},
      // The whole window; exact multiples need no filter.
      {Scaling::Stretch, {1000, 1000}, {0, 0, 1000, 1000, true}},
      {Scaling::Stretch, {1440, 800}, {0, 0, 1440, 800, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height));
    EXPECT_EQ(window::PlacePicture(c.scaling, c.output), c.placement);
  }
}

TEST(PicturePlacement, StartingSizes) {
  const Size room{1904, 1032};
  EXPECT_EQ(window::StartingSize(Scaling::Integer, 1, room), (Size{720, 400}));  // a 1:1 copy
  EXPECT_EQ(window::StartingSize(Scaling::SharpBilinear, 1, room), (Size{720, 540}));
  EXPECT_EQ(window::StartingSize(Scaling::Stretch, 2, room), (Size{1440, 1080}));  // as asked
  EXPECT_EQ(window::StartingSize(Scaling::Integer, 0, room), (Size{1440, 800}));
  EXPECT_EQ(window::StartingSize(Scaling::SharpBilinear, 0, room), (Size{1376, 1032}));
  EXPECT_EQ(window::StartingSize(Scaling::SharpBilinear, 0, {600, 300}), (Size{720, 540}));
}

TEST(PicturePlacement, AScaleLargerThanTheScreenIsCutToTheLargestThatFits) {
  const Size room{1904, 1032};
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 8, room), 2);        // 1440x800
  EXPECT_EQ(window::FittingScale(Scaling::SharpBilinear, 8, room), 1);  // 1440x1080 is too tall
  EXPECT_EQ(window::FittingScale(Scaling::Stretch, 2, room), 1);
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 2, room), 2);  // fits as asked
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 8, {3840, 2160}), 5);
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 3, {600, 300}), 1);  // never below 1
}

// A frame in which every pixel differs from its neighbours.
std::vector<std::uint32_t> Pattern() {
  std::vector<std::uint32_t> frame(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      frame[static_cast<std::size_t>(y * kW + x)] =
          static_cast<std::uint32_t>((x * 37 + y * 101) % 251) << 16 |
          static_cast<std::uint32_t>((x + y) % 2 * 255);
  return frame;
}

std::vector<std::uint32_t> Paint(const Placement& p, const std::vector<std::uint32_t>& frame) {
  window::Scaler scaler;
  scaler.Configure(p);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.width * p.height));
  scaler.Paint(frame.data(), scaler.Whole(), out.data(), p.width);
  return out;
}

TEST(Scaler, WholeMultiplesCopyEveryPixelIntoItsBlock) {
  const auto frame = Pattern();
  const Placement p = window::PlacePicture(Scaling::Integer, {1920, 1080});
  const auto out = Paint(p, frame);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y * p.width + x)],
                frame[static_cast<std::size_t>(y / 2 * kW + x / 2)]);
}

TEST(Scaler, SharpScalingBlendsOnlyAtEdgesAndKeepsEveryFramePixel) {
  const auto frame = Pattern();
  for (const Size output : {Size{1920, 1080}, Size{1376, 1032}, Size{800, 600}, Size{3840, 2160}}) {
    SCOPED_TRACE(std::to_string(output.width) + "x" + std::to_string(output.height));
    const Placement p = window::PlacePicture(Scaling::SharpBilinear, output);
    const auto out = Paint(p, frame);
    // One axis at a time: along the top row, down the left column.
    auto check = [&](int length, int frameLength, auto pictureAt, auto frameAt) {
      std::vector<bool> kept(static_cast<std::size_t>(frameLength), false);
      bool lastBlended = false;
      for (int i = 0; i < length; ++i) {
        const int a = i * frameLength / length, b = ((i + 1) * frameLength - 1) / length;
        const std::uint32_t c = pictureAt(i);
        const bool blended = c != frameAt(a) && c != frameAt(b);
        // A blend lies between the two frame pixels at the edge it straddles.
        if (blended) {
          EXPECT_EQ(b, a + 1) << i;
          for (int shift : {0, 16}) {
            const auto lo = std::min((frameAt(a) >> shift) & 255, (frameAt(b) >> shift) & 255);
            const auto hi = std::max((frameAt(a) >> shift) & 255, (frameAt(b) >> shift) & 255);
            EXPECT_GE((c >> shift) & 255, lo) << i;
            EXPECT_LE((c >> shift) & 255, hi) << i;
          }
        }
        if (!blended && a == b) kept[static_cast<std::size_t>(a)] = true;
        // Twice the size or more: blends never touch, every frame pixel keeps its colour.
        if (length >= 2 * frameLength) {
          EXPECT_FALSE(blended && lastBlended) << i;
        }
        lastBlended = blended;
      }
      if (length >= 2 * frameLength) {
        EXPECT_EQ(std::count(kept.begin(), kept.end(), true), frameLength);
      }
    };
    check(
        p.width, kW, [&](int x) { return out[static_cast<std::size_t>(x)]; },
        [&](int fx) { return frame[static_cast<std::size_t>(fx)]; });
    check(
        p.height, kH, [&](int y) { return out[static_cast<std::size_t>(y * p.width)]; },
        [&](int fy) { return frame[static_cast<std::size_t>(fy * kW)]; });
  }
}

TEST(Scaler, ChangedFramePixelsMapToTheirAreaOfThePicture) {
  window::Scaler scaler;
  scaler.Configure(window::PlacePicture(Scaling::Integer, {1920, 1080}));
  const window::Rect block = scaler.PictureArea({90, 16, 99, 32});
  EXPECT_EQ(block.left, 180);
  EXPECT_EQ(block.right, 198);
  EXPECT_EQ(block.top, 32);
  EXPECT_EQ(block.bottom, 64);
  scaler.Configure(window::PlacePicture(Scaling::SharpBilinear, {1920, 1080}));
  const window::Rect blended = scaler.PictureArea({90, 16, 99, 32});
  EXPECT_GE(blended.top, 42);  // 2.7 picture rows a frame row, one more for the blend
  EXPECT_LE(blended.bottom, 88);
  EXPECT_GE(blended.left, 179);  // 2 picture columns a frame column
  EXPECT_LE(blended.right, 199);
}

TEST(Scaler, PaintingAnAreaFromColourNumbersPaintsWhatTheFrameShows) {
  // Colour numbers in a pattern, and the same frame as pixels.
  std::vector<std::uint8_t> numbers(render::kFramePixels);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    numbers[i] = static_cast<std::uint8_t>((i * 7 + i / kW * 3) % 16);
  render::TextColours colours{};
  for (std::size_t n = 0; n < 16; ++n) colours[n] = static_cast<std::uint32_t>(n * 0x0F1D2B);
  std::vector<std::uint32_t> frame(numbers.size());
  render::ColourPixels(colours, numbers.data(), numbers.size(), frame.data());
  for (const Size output : {Size{1920, 1080}, Size{1376, 1032}, Size{800, 600}}) {
    SCOPED_TRACE(std::to_string(output.width) + "x" + std::to_string(output.height));
    const Placement p = window::PlacePicture(Scaling::SharpBilinear, output);
    const auto whole = Paint(p, frame);
    window::Scaler scaler;
    scaler.Configure(p);
    const window::Rect area = scaler.PictureArea({100, 37, 260, 90});
    std::vector<std::uint32_t> out(whole.size(), 0xDEAD);
    scaler.Paint(numbers.data(), colours, area, out.data(), p.width);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        const std::size_t i = static_cast<std::size_t>(y * p.width + x);
        ASSERT_EQ(out[i], inside ? whole[i] : 0xDEAD) << x << "," << y;
      }
  }
}

class IndexedFrameTest : public ::testing::Test {
 protected:
  pc::Machine machine;
  window::IndexedFrame frame;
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
  const window::Rect whole = window::Bounds(frame.Update(vga, 0));
  EXPECT_EQ(whole.left, 0);
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.right, kW);
  EXPECT_EQ(whole.bottom, kH);
  ExpectSameAsRenderer(0);
  EXPECT_TRUE(frame.Update(vga, 20'000).empty());

  vga.WritePort(0x3C8, 5);  // DAC entry 5, the magenta
  for (std::uint8_t v : {63, 10, 63}) vga.WritePort(0x3C9, v);
  const window::Rect magenta = window::Bounds(frame.Update(vga, 40'000));
  EXPECT_EQ(magenta.left, 90);  // cell 10 of row 3
  EXPECT_EQ(magenta.right, 99);
  EXPECT_EQ(magenta.top, 48);
  EXPECT_EQ(magenta.bottom, 64);
  ExpectSameAsRenderer(40'000);

  // The cells written, and nothing else: one rectangle for each run of cells on a row.
  vga.SetCell(80 * 20 + 79, 'X', 0x07);
  vga.SetCell(80 * 22 + 40, 'Y', 0x07);
  vga.SetCell(80 * 22 + 41, 'Z', 0x07);
  const window::Damage text = frame.Update(vga, 60'000);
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
  const window::Damage column = frame.Update(vga, 60'000);
  ASSERT_EQ(column.size(), 1u);
  EXPECT_EQ(column[0].top, 80);
  EXPECT_EQ(column[0].bottom, 144);
  EXPECT_EQ(column[0].width(), 9);
  // Too many runs: their bounds.
  for (int row = 0; row < 20; row += 2) vga.SetCell(80 * row + row, '#', 0x2E);
  const window::Damage scattered = frame.Update(vga, 60'000);
  ASSERT_EQ(scattered.size(), 1u);
  EXPECT_EQ(scattered[0].left, 0);
  EXPECT_EQ(scattered[0].right, 19 * 9);
  ExpectSameAsRenderer(60'000);

  // A glyph drawn again: the cells that show its code.
  vga.SetCell(80 * 5 + 3, 0xD3, 0x07);
  frame.Update(vga, 60'000);
  const std::uint8_t rows[16] = {0xFF, 0, 0xFF};
  vga.SetGlyphRows(0xD3, rows);
  const window::Rect glyph = window::Bounds(frame.Update(vga, 60'000));
  EXPECT_EQ(glyph.left, 27);
  EXPECT_EQ(glyph.right, 36);
  EXPECT_EQ(glyph.top, 80);
  EXPECT_EQ(glyph.bottom, 96);
  ExpectSameAsRenderer(60'000);
}

TEST_F(IndexedFrameTest, TheCursorAndBlinkingTextTurnWithTheirPhases) {
  pc::VgaAdapter& vga = machine.vga();  // the shell screen's cursor blinks
  frame.Update(vga, 0);
  EXPECT_TRUE(frame.cursorBlinks());
  EXPECT_FALSE(frame.textBlinks());
  const std::int64_t cursorOff = pc::VideoTiming::FrameStart(pc::VideoTiming::kCursorBlinkFrames);
  EXPECT_FALSE(frame.Update(vga, cursorOff).empty());
  ExpectSameAsRenderer(cursorOff);

  vga.SetCell(500, 'B', 0x8E);  // blinking yellow
  frame.Update(vga, cursorOff);
  EXPECT_TRUE(frame.textBlinks());
  const std::int64_t blinkOff = pc::VideoTiming::FrameStart(pc::VideoTiming::kCharBlinkFrames);
  // The blinking cell (row 6, column 20) and the cursor's cell (row 4, column 0), whose
  // phase turns on again.
  const window::Rect blinking = window::Bounds(frame.Update(vga, blinkOff));
  EXPECT_EQ(blinking.left, 0);
  EXPECT_EQ(blinking.right, 21 * 9);
  EXPECT_EQ(blinking.top, 4 * 16);
  EXPECT_EQ(blinking.bottom, 7 * 16);
  ExpectSameAsRenderer(blinkOff);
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
}

}  // namespace
