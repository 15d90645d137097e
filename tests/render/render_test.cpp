// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"
#include "render/frame_renderer.h"
#include "tests/render/busy_screen.h"

namespace {

using pc::VgaAdapter;
using pc::VideoTiming;

// One cell of the picture as 16 strings of 9 characters: '#' foreground, '.' background,
// '?' anything else.
std::vector<std::string> CellPicture(const std::vector<std::uint32_t>& pixels, int cell,
                                     std::uint32_t fg, std::uint32_t bg) {
  std::vector<std::string> rows;
  const int x0 = (cell % 80) * 9, y0 = (cell / 80) * 16;
  for (int y = 0; y < 16; ++y) {
    std::string row;
    for (int x = 0; x < 9; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>((y0 + y) * 720 + x0 + x)];
      row += p == fg ? '#' : p == bg ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : pixels_(720 * 400) {
    vga_.SetCursorShape(0x20, 0);  // cursor off unless a test wants it
    const std::uint8_t glyph[16] = {0x81, 0x42, 0x24, 0x18, 0xFF, 0, 0, 0,
                                    0,    0,    0,    0,    0,    0, 0, 0x01};
    vga_.SetGlyphRows('X', glyph);
    vga_.SetGlyphRows(0xC4, glyph);
  }
  std::vector<std::uint32_t>& Render(std::int64_t microseconds = 0) {
    render::RenderFrame(vga_, microseconds, pixels_.data());
    return pixels_;
  }
  VgaAdapter vga_;
  std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t kLightGrey = 0xAAAAAA, kBlue = 0x0000AA, kWhite = 0xFFFFFF;

TEST_F(RenderTest, GlyphInANinePixelCellWithTheNinthColumnRule) {
  vga_.SetCell(0, 'X', 0x17);   // light grey on blue
  vga_.SetCell(1, 0xC4, 0x17);  // a line-graphics code: column 9 repeats column 8
  const auto& px = Render();
  const std::vector<std::string> letter = CellPicture(px, 0, kLightGrey, kBlue);
  EXPECT_EQ(letter[0], "#......#.");
  EXPECT_EQ(letter[3], "...##....");
  EXPECT_EQ(letter[4], "########.");
  EXPECT_EQ(letter[15], ".......#.");
  const std::vector<std::string> line = CellPicture(px, 1, kLightGrey, kBlue);
  EXPECT_EQ(line[0], "#......##");
  EXPECT_EQ(line[4], "#########");
  EXPECT_EQ(line[5], ".........");
}

TEST_F(RenderTest, ColoursGoThroughTheAttributeMappingAndTheDac) {
  vga_.dac().entries[20] = {63, 32, 1};  // colour 6 uses entry 20
  vga_.dac().entries[57] = {10, 0, 0};   // colour 9 uses entry 57
  vga_.SetCell(0, ' ', 0x60);
  vga_.SetCell(1, ' ', 0x09);
  const auto& px = Render();
  // round(v * 255 / 63): 63 -> 255, 32 -> 130, 1 -> 4, 10 -> 40.
  EXPECT_EQ(px[0], 0xFF8204u);
  const std::uint8_t solid[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  vga_.SetGlyphRows(' ', solid);
  EXPECT_EQ(Render()[9], 0x280000u);
}

TEST_F(RenderTest, BlinkingTextHidesItsForegroundEverySixteenFrames) {
  vga_.SetCell(0, 'X', 0x9F);  // blink, white on blue
  const std::int64_t onFrame = VideoTiming::FrameStart(3);
  const std::int64_t offFrame = VideoTiming::FrameStart(16 + 3);
  EXPECT_EQ(CellPicture(Render(onFrame), 0, kWhite, kBlue)[4], "########.");
  EXPECT_EQ(CellPicture(Render(offFrame), 0, kWhite, kBlue)[4], ".........");
  EXPECT_EQ(CellPicture(Render(VideoTiming::FrameStart(32)), 0, kWhite, kBlue)[4], "########.");
}

TEST_F(RenderTest, CursorCoversItsScanLinesAndBlinks) {
  vga_.SetCell(5, ' ', 0x07);
  vga_.SetCursorCell(5);
  vga_.SetCursorShape(0x05, 0x06);
  const auto on = CellPicture(Render(VideoTiming::FrameStart(1)), 5, kLightGrey, 0);
  EXPECT_EQ(on[4], ".........");
  EXPECT_EQ(on[5], "#########");
  EXPECT_EQ(on[6], "#########");
  EXPECT_EQ(on[7], ".........");
  EXPECT_EQ(CellPicture(Render(VideoTiming::FrameStart(9)), 5, kLightGrey, 0)[5], ".........");
}

// The busy screen with a tall cursor.
void FillVariedScreen(VgaAdapter& vga) {
  render_fixture::FillBusyScreen(vga);
  vga.SetCursorCell(1250);  // attribute 0x7A
  vga.SetCursorShape(0x02, 0x0C);
}

std::uint64_t Digest(const std::vector<std::uint32_t>& pixels) {
  std::uint64_t h = 14695981039346656037u;  // FNV-1a
  for (std::uint32_t p : pixels)
    for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((p >> shift) & 0xFF)) * 1099511628211u;
  return h;
}

// Digests of pictures taken with the earlier one-pass renderer: the two passes draw them byte
// for byte.
TEST_F(RenderTest, TwoPassesGiveTheOnePassPictures) {
  FillVariedScreen(vga_);
  struct Case {
    const char* what;
    int frame;
    std::uint64_t digest;
  };
  const Case before[] = {
      {"text and cursor shown", 1, 1533046713396850854u},
      {"text shown, cursor off phase", 9, 9179504620495184645u},
      {"text hidden, cursor shown", 17, 7900893945868236239u},
      {"text hidden, cursor off phase", 25, 14399547786734406656u},
  };
  for (const Case& c : before) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Digest(Render(VideoTiming::FrameStart(c.frame))), c.digest);
  }
  vga_.dac().entries[1] = {63, 0, 31};     // colour 1
  vga_.dac().entries[20] = {5, 40, 9};     // colour 6
  vga_.dac().entries[63] = {0, 0, 0};      // colour 15
  vga_.dac().entries[100] = {63, 63, 63};  // no colour's entry
  SCOPED_TRACE("a changed DAC");
  EXPECT_EQ(Digest(Render(VideoTiming::FrameStart(1))), 18411703890205312128u);
}

// A block of cells is drawn in place, as the whole screen draws it, and nothing around it.
TEST_F(RenderTest, ABlockOfCellsDrawsOnlyItsCells) {
  FillVariedScreen(vga_);
  const std::int64_t time = VideoTiming::FrameStart(17);
  std::vector<std::uint8_t> whole(render::kFramePixels);
  render::DrawColourNumbers(vga_, time, whole.data());
  const render::CellRect blocks[] = {{10, 3, 14, 5}, {34, 15, 35, 16}, {77, 22, 95, 40}};
  for (const render::CellRect& block : blocks) {
    SCOPED_TRACE(std::to_string(block.left) + "," + std::to_string(block.top));
    std::vector<std::uint8_t> part(render::kFramePixels, 0xEE);
    render::DrawColourNumbers(vga_, time, part.data(), block);
    int drawn = 0, wrong = 0;
    for (int y = 0; y < render::kFrameHeight; ++y)
      for (int x = 0; x < render::kFrameWidth; ++x) {
        const int column = x / 9, row = y / 16;
        const bool inside =
            column >= block.left && column < block.right && row >= block.top && row < block.bottom;
        const std::size_t at = static_cast<std::size_t>(y * render::kFrameWidth + x);
        drawn += inside;
        wrong += part[at] != (inside ? whole[at] : 0xEE);
      }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderTest, UnchangedFramesAreSkipped) {
  render::FrameRenderer renderer;
  EXPECT_TRUE(renderer.Render(vga_, 0, pixels_.data()));
  EXPECT_FALSE(renderer.Render(vga_, 1000, pixels_.data()));
  vga_.SetCell(0, 'A', 0x07);
  EXPECT_TRUE(renderer.Render(vga_, 2000, pixels_.data()));
  EXPECT_TRUE(renderer.Render(vga_, VideoTiming::FrameStart(16), pixels_.data()));  // blink phase
}

}  // namespace
