// SPDX-License-Identifier: MIT
// Where the picture goes and how it is scaled: placement, starting sizes, the scaler's
// sharp-bilinear property, and the indexed frame against the renderer.
#include "host/window/picture_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "render/frame_renderer.h"
#include "render/scaler.h"
#include "tests/render/busy_screen.h"

namespace {

using host::Scaling;
using window::Placement;
using window::Size;

// Compares the rectangles, starting sizes and scales computed for fixed window sizes with exact
// numbers, then runs a Scaler over synthetic frames to check the pixels themselves. The scaler
// tests take their size and filter flag from PlacePicture, so a change to placement also changes
// what they paint. Pattern supplies a frame and Paint turns it into a buffer the size of the
// picture; in each test the Scaler is configured before it is asked for an area or pixels. The
// last test paints part of a picture from colour numbers and holds it to the same picture painted
// whole from pixels.
constexpr int kW = render::kFrameWidth, kH = render::kFrameHeight;

TEST(PicturePlacement, ShapesAndFilters) {
  struct Case {
    Scaling scaling;
    Size output;
    Placement placement;
  };
  // Each placement is x, y, width, height and whether to filter. For 1376x1200 the width is the
  // limit: 1376 * 3 / 4 = 1032 rows, and the 168 left over are split into 84 above and below. At
  // 540x400 not even one whole multiple fits, so the picture shrinks to 540 * 400 / 720 = 300 rows
  // and needs the filter.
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

TEST(PicturePlacement, AnEightDotPictureAndOneAskingForSquarePixels) {
  const window::PictureShape eight{640, 400, false}, square{640, 400, true},
      squareNine{720, 400, true};
  // The 4:3 tube whatever the width, unless square pixels are asked for: then the picture's
  // own proportions.
  EXPECT_EQ(window::PlacePicture(Scaling::SharpBilinear, {1920, 1080}, eight),
            (Placement{240, 0, 1440, 1080, true}));
  // The height is the limit here: 1080 * 640 / 400 = 1728 columns, leaving 96 on either side.
  EXPECT_EQ(window::PlacePicture(Scaling::SharpBilinear, {1920, 1080}, square),
            (Placement{96, 0, 1728, 1080, true}));
  // Rounding shows in this case: 1920 * 400 / 720 is 1066.67, expected as 1067 rows, and the odd
  // 13 rows left put 6 above the picture and 7 below.
  EXPECT_EQ(window::PlacePicture(Scaling::SharpBilinear, {1920, 1080}, squareNine),
            (Placement{0, 6, 1920, 1067, true}));
  EXPECT_EQ(window::PlacePicture(Scaling::SharpBilinear, {1280, 800}, square),
            (Placement{0, 0, 1280, 800, false}))
      << "twice the picture: whole pixels";
  // Integer scaling in multiples of the picture's own width.
  EXPECT_EQ(window::PlacePicture(Scaling::Integer, {1920, 1080}, eight),
            (Placement{320, 140, 1280, 800, false}));
  EXPECT_EQ(window::PlacePicture(Scaling::Stretch, {1280, 800}, eight),
            (Placement{0, 0, 1280, 800, false}));
}

TEST(PicturePlacement, StartingSizes) {
  const Size room{1904, 1032};
  EXPECT_EQ(window::StartingSize(Scaling::Integer, 1, room), (Size{720, 400}));  // a 1:1 copy
  EXPECT_EQ(window::StartingSize(Scaling::SharpBilinear, 1, room), (Size{720, 540}));
  // An explicit scale is not cut to the room: 1080 rows are expected although only 1032 are there.
  // Cutting is FittingScale's part, tested below.
  EXPECT_EQ(window::StartingSize(Scaling::Stretch, 2, room), (Size{1440, 1080}));  // as asked
  EXPECT_EQ(window::StartingSize(Scaling::Integer, 0, room), (Size{1440, 800}));
  // Scale 0 picks the largest size that fits. The 4:3 picture need not be a whole multiple, so it
  // takes all 1032 rows and 1032 * 4 / 3 = 1376 columns, while the integer case above stops at
  // twice the frame.
  EXPECT_EQ(window::StartingSize(Scaling::SharpBilinear, 0, room), (Size{1376, 1032}));
  // Room smaller than the picture at scale 1 still gives the scale 1 size, so the result can
  // exceed the room.
  EXPECT_EQ(window::StartingSize(Scaling::SharpBilinear, 0, {600, 300}), (Size{720, 540}));
}

TEST(PicturePlacement, AScaleLargerThanTheScreenIsCutToTheLargestThatFits) {
  const Size room{1904, 1032};
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 8, room), 2);        // 1440x800
  EXPECT_EQ(window::FittingScale(Scaling::SharpBilinear, 8, room), 1);  // 1440x1080 is too tall
  EXPECT_EQ(window::FittingScale(Scaling::Stretch, 2, room), 1);
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 2, room), 2);  // fits as asked
  // Both axes must fit: 3840 / 720 and 2160 / 400 each come to 5 whole times.
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 8, {3840, 2160}), 5);
  EXPECT_EQ(window::FittingScale(Scaling::Integer, 3, {600, 300}), 1);  // never below 1
}

// A frame in which every pixel differs from its neighbours.
std::vector<std::uint32_t> Pattern() {
  std::vector<std::uint32_t> frame(kW * kH);
  // The low byte flips between 0 and 255 at each step along a row or column, so a blend across an
  // edge stands out. The middle byte stays 0, which is why the blend check below looks only at
  // shifts 0 and 16.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      frame[static_cast<std::size_t>(y * kW + x)] =
          static_cast<std::uint32_t>((x * 37 + y * 101) % 251) << 16 |
          static_cast<std::uint32_t>((x + y) % 2 * 255);
  return frame;
}

// Only the placement's size and filter flag are used. The buffer holds the picture without its
// borders, so index 0 is the picture's own top left corner, not the window's.
std::vector<std::uint32_t> Paint(const Placement& p, const std::vector<std::uint32_t>& frame) {
  render::Scaler scaler;
  scaler.Configure(render::kFrameWidth, p.width, p.height, p.smooth);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.width * p.height));
  scaler.Paint(frame.data(), scaler.Whole(), out.data(), p.width);
  return out;
}

TEST(Scaler, WholeMultiplesCopyEveryPixelIntoItsBlock) {
  const auto frame = Pattern();
  const Placement p = window::PlacePicture(Scaling::Integer, {1920, 1080});
  const auto out = Paint(p, frame);
  // The scale is 2 here, hence the halving: picture pixels (6,4), (7,4), (6,5) and (7,5) must all
  // equal frame pixel (3,2).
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
        // The first and last frame pixels that picture pixel i covers; the -1 keeps an end lying
        // exactly on an edge from counting as the next one. With 1080 rows for 400, row 2 gives a
        // = 800 / 1080 = 0 and b = 1199 / 1080 = 1, so it straddles an edge, while row 1 gives 0
        // for both.
        const int a = i * frameLength / length, b = ((i + 1) * frameLength - 1) / length;
        const std::uint32_t c = pictureAt(i);
        const bool blended = c != frameAt(a) && c != frameAt(b);
        // A blend lies between the two frame pixels at the edge it straddles.
        if (blended) {
          // This also fails for a blend where a equals b: a picture pixel lying inside one frame
          // pixel must be an exact copy.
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
        // A frame pixel at least two picture pixels long encloses one whole picture pixel wherever
        // its edges fall, so none may be missing from the count. Below twice the size that is not
        // guaranteed, as with 800 columns for 720.
        EXPECT_EQ(std::count(kept.begin(), kept.end(), true), frameLength);
      }
    };
    // The top row lies wholly within frame row 0, and the left column within frame column 0, so
    // blending along the other axis cannot disturb either check.
    check(
        p.width, kW, [&](int x) { return out[static_cast<std::size_t>(x)]; },
        [&](int fx) { return frame[static_cast<std::size_t>(fx)]; });
    check(
        p.height, kH, [&](int y) { return out[static_cast<std::size_t>(y * p.width)]; },
        [&](int fy) { return frame[static_cast<std::size_t>(fy * kW)]; });
  }
}

TEST(Scaler, ChangedFramePixelsMapToTheirAreaOfThePicture) {
  render::Scaler scaler;
  {
    const window::Placement placed = window::PlacePicture(Scaling::Integer, {1920, 1080});
    scaler.Configure(render::kFrameWidth, placed.width, placed.height, placed.smooth);
  }
  // The rectangle is left, top, right, bottom, with right and bottom exclusive: columns 90 to 98
  // become 180 to 197. The result is relative to the picture, so the placement's x of 240 is not
  // added.
  const render::Rect block = scaler.PictureArea({90, 16, 99, 32});
  EXPECT_EQ(block.left, 180);
  EXPECT_EQ(block.right, 198);
  EXPECT_EQ(block.top, 32);
  EXPECT_EQ(block.bottom, 64);
  {
    const window::Placement placed = window::PlacePicture(Scaling::SharpBilinear, {1920, 1080});
    scaler.Configure(render::kFrameWidth, placed.width, placed.height, placed.smooth);
  }
  const render::Rect blended = scaler.PictureArea({90, 16, 99, 32});
  // 16 * 2.7 = 43.2 rounds down to 43, less one is 42; 32 * 2.7 = 86.4 rounds up to 87, plus one
  // is 88.
  EXPECT_GE(blended.top, 42);  // 2.7 picture rows a frame row, one more for the blend
  EXPECT_LE(blended.bottom, 88);
  EXPECT_GE(blended.left, 179);  // 2 picture columns a frame column
  EXPECT_LE(blended.right, 199);
}

TEST(Scaler, PaintingAnAreaFromColourNumbersPaintsWhatTheFrameShows) {
  // Colour numbers in a pattern, and the same frame as pixels.
  std::vector<std::uint8_t> numbers(render::kFramePixels);
  // The row term is needed: 720 * 7 is a multiple of 16, so without it all rows would be alike and
  // a vertical slip would go unseen.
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
    render::Scaler scaler;
    scaler.Configure(render::kFrameWidth, p.width, p.height, p.smooth);
    const render::Rect area = scaler.PictureArea({100, 37, 260, 90});
    // The filler is none of the sixteen colours set above, so pixels the partial paint leaves
    // alone can be told from painted ones.
    std::vector<std::uint32_t> out(whole.size(), 0xDEAD);
    // The output pointer and row length are those of the whole picture; the area says where in it
    // to paint.
    scaler.Paint(numbers.data(), colours, area, out.data(), p.width);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        const std::size_t i = static_cast<std::size_t>(y * p.width + x);
        // Inside the area even blended edge pixels must match the full paint, so the scaler has to
        // take account of frame pixels just beyond it; outside, nothing may be written.
        ASSERT_EQ(out[i], inside ? whole[i] : 0xDEAD) << x << "," << y;
      }
  }
}

}  // namespace
