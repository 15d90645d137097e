#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vga.h"
#include "render/frame_renderer.h"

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

TEST_F(RenderTest, UnchangedFramesAreSkipped) {
  render::FrameRenderer renderer;
  EXPECT_TRUE(renderer.Render(vga_, 0, pixels_.data()));
  EXPECT_FALSE(renderer.Render(vga_, 1000, pixels_.data()));
  vga_.SetCell(0, 'A', 0x07);
  EXPECT_TRUE(renderer.Render(vga_, 2000, pixels_.data()));
  EXPECT_TRUE(renderer.Render(vga_, VideoTiming::FrameStart(16), pixels_.data()));  // blink phase
}

}  // namespace
