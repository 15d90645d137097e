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
  // Holds for the 720-pixel frame of 9 by 16 cells only: cell 81 is column 1 of row 1, so its
  // corner is at (9, 16).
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

// Draws from a bare adapter with no machine and no running clock: the moment shown is the one a
// test passes to Render, so blink phases are chosen by frame number.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : pixels_(720 * 400) {
    // Bit 5 of the cursor start register switches the cursor off.
    vga_.SetCursorShape(0x20, 0);  // cursor off unless a test wants it
    // Bit 7 is the leftmost dot, so 0x81 inks the first and eighth. The rows differ so that a
    // shifted or mirrored glyph shows, and the last one has ink to prove that all 16 are drawn.
    const std::uint8_t glyph[16] = {0x81, 0x42, 0x24, 0x18, 0xFF, 0, 0, 0,
                                    0,    0,    0,    0,    0,    0, 0, 0x01};
    vga_.SetGlyphRows('X', glyph);
    vga_.SetGlyphRows(0xC4, glyph);
  }
  // Returns the fixture's one buffer, not a copy: a second call overwrites the picture an earlier
  // reference points to.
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
  // The ninth dot follows the eighth, bit 0 of the row: set in 0x81 and 0xFF, clear in the empty
  // row 5.
  EXPECT_EQ(line[0], "#......##");
  EXPECT_EQ(line[4], "#########");
  EXPECT_EQ(line[5], ".........");
}

TEST_F(RenderTest, ColoursGoThroughTheAttributeMappingAndTheDac) {
  vga_.dac().entries[20] = {63, 32, 1};  // colour 6 uses entry 20
  vga_.dac().entries[57] = {10, 0, 0};   // colour 9 uses entry 57
  // A space has no ink, so cell 0 shows its background, colour 6, and colour 9, a foreground,
  // stays unseen in cell 1 until the glyph is made solid below.
  vga_.SetCell(0, ' ', 0x60);
  vga_.SetCell(1, ' ', 0x09);
  const auto& px = Render();
  // round(v * 255 / 63): 63 -> 255, 32 -> 130, 1 -> 4, 10 -> 40.
  EXPECT_EQ(px[0], 0xFF8204u);
  const std::uint8_t solid[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  vga_.SetGlyphRows(' ', solid);
  // Pixel 9 is the first dot of cell 1.
  EXPECT_EQ(Render()[9], 0x280000u);
}

TEST_F(RenderTest, BlinkingTextHidesItsForegroundEverySixteenFrames) {
  vga_.SetCell(0, 'X', 0x9F);  // blink, white on blue
  const std::int64_t onFrame = VideoTiming::FrameStart(3);
  // The text is shown in frames 0-15 and hidden in 16-31, so frame 19 is in the hidden half and
  // frame 32 starts the next shown one.
  const std::int64_t offFrame = VideoTiming::FrameStart(16 + 3);
  EXPECT_EQ(CellPicture(Render(onFrame), 0, kWhite, kBlue)[4], "########.");
  EXPECT_EQ(CellPicture(Render(offFrame), 0, kWhite, kBlue)[4], ".........");
  EXPECT_EQ(CellPicture(Render(VideoTiming::FrameStart(32)), 0, kWhite, kBlue)[4], "########.");
}

TEST_F(RenderTest, CursorCoversItsScanLinesAndBlinks) {
  vga_.SetCell(5, ' ', 0x07);
  vga_.SetCursorCell(5);
  // Start and end lines both belong to the cursor, which is drawn in the cell's foreground colour
  // across all nine dots.
  vga_.SetCursorShape(0x05, 0x06);
  const auto on = CellPicture(Render(VideoTiming::FrameStart(1)), 5, kLightGrey, 0);
  EXPECT_EQ(on[4], ".........");
  EXPECT_EQ(on[5], "#########");
  EXPECT_EQ(on[6], "#########");
  EXPECT_EQ(on[7], ".........");
  // The cursor turns every 8 frames, twice as often as the text: frame 1 is in a shown phase,
  // frame 9 in a hidden one.
  EXPECT_EQ(CellPicture(Render(VideoTiming::FrameStart(9)), 5, kLightGrey, 0)[5], ".........");
}

// The busy screen with a tall cursor.
void FillVariedScreen(VgaAdapter& vga) {
  render_fixture::FillBusyScreen(vga);
  // The attribute is the low byte of 1250 * 13 = 16250, which is 122. Its bit 7 is clear, so the
  // text under the cursor does not blink and only the cursor changes there.
  vga.SetCursorCell(1250);  // attribute 0x7A
  vga.SetCursorShape(0x02, 0x0C);
}

// Takes the bytes of each pixel by shifting, lowest first, so the digest is the same whatever the
// host's byte order. It covers the unused top byte too, and it depends on the order of the pixels.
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
  // One frame for each pairing of the two phases. For frame 25, 25 / 16 = 1 and 25 / 8 = 3 are
  // both odd, so text and cursor are both hidden.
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
  // Right and bottom are exclusive: four columns by two rows, then a single cell, then a block
  // that runs off the screen and must be clipped to columns 77-79 and rows 22-24.
  const render::CellRect blocks[] = {{10, 3, 14, 5}, {34, 15, 35, 16}, {77, 22, 95, 40}};
  for (const render::CellRect& block : blocks) {
    SCOPED_TRACE(std::to_string(block.left) + "," + std::to_string(block.top));
    // The filler shows stray writes: a pixel outside the block must still hold 0xEE afterwards.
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
    // Guards the test itself, since a block with no cell on the screen would pass without one
    // drawn pixel being compared.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderTest, UnchangedFramesAreSkipped) {
  render::FrameRenderer renderer;
  EXPECT_TRUE(renderer.Render(vga_, 0, pixels_.data()));
  // 1000 us is still inside frame 0, which lasts about 14268 us, so neither the contents nor a
  // blink phase has moved.
  EXPECT_FALSE(renderer.Render(vga_, 1000, pixels_.data()));
  vga_.SetCell(0, 'A', 0x07);
  EXPECT_TRUE(renderer.Render(vga_, 2000, pixels_.data()));
  EXPECT_TRUE(renderer.Render(vga_, VideoTiming::FrameStart(16), pixels_.data()));  // blink phase
}

// The registers a program that shows other character sizes sets, as a VGA has them: the
// sequencer's clocking mode (8-dot characters), the CRTC's maximum scan line (the character
// height) and the sequencer's character map select (attribute bit 3 chooses the font map).
class AdapterShapeTest : public ::testing::Test {
 protected:
  // Each of these register groups is a pair of ports, the index at the even one and the data at
  // the next: 0x3C4 with 0x3C5, 0x3CE with 0x3CF, 0x3D4 with 0x3D5.
  void Write(std::uint16_t indexPort, std::uint8_t index, std::uint8_t value) {
    vga_.WritePort(indexPort, index);
    vga_.WritePort(static_cast<std::uint16_t>(indexPort + 1), value);
  }
  // The frame's pixel (x, y) is the foreground.
  bool Ink(const std::vector<std::uint32_t>& px, int width, int x, int y) {
    // Rows are packed at the frame's own width, so a test passes 640 for 8-dot characters and 720
    // otherwise. Only light grey counts: a bright cell (attribute 0x0F) has to be compared with
    // white directly.
    return px[static_cast<std::size_t>(y * width + x)] == kLightGrey;
  }
  VgaAdapter vga_;
  std::vector<std::uint32_t> px_ = std::vector<std::uint32_t>(render::kFramePixels);
};

TEST_F(AdapterShapeTest, EightDotCharactersMakeA640PixelFrame) {
  EXPECT_EQ(render::ScreenOf(vga_), render::Screen{}) << "720x400 at power-on";
  const std::uint8_t bars[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  vga_.SetGlyphRows(0xDB, bars);
  vga_.SetGlyphRows('X', bars);
  vga_.SetCell(0, 0xDB, 0x07);
  vga_.SetCell(1, 'X', 0x07);
  // No cell or glyph is touched between the two readings, so the register write alone has to raise
  // the count.
  const std::uint64_t before = vga_.changes();
  Write(0x3C4, 1, 0x01);
  EXPECT_GT(vga_.changes(), before) << "the picture changes";
  const render::Screen screen = render::ScreenOf(vga_);
  EXPECT_EQ(screen.width(), 640);
  EXPECT_EQ(screen.rows(), 25);
  render::RenderFrame(vga_, 0, px_.data());
  // Cells 8 pixels apart, with no ninth column: not even for a line-graphics code.
  for (int x = 0; x < 16; ++x) EXPECT_TRUE(Ink(px_, 640, x, 5)) << x;
  EXPECT_FALSE(Ink(px_, 640, 16, 5));
  Write(0x3C4, 1, 0x00);
  render::RenderFrame(vga_, 0, px_.data());
  // Pixel 8 is the ninth column of cell 0, pixel 17 that of cell 1.
  EXPECT_TRUE(Ink(px_, 720, 8, 5)) << "9 dots again: code 219's ninth column repeats";
  EXPECT_FALSE(Ink(px_, 720, 17, 5)) << "a letter's ninth column is background";
}

TEST_F(AdapterShapeTest, TheMaximumScanLineSetsTheRowsAndTheLastIsCutAt400Lines) {
  EXPECT_EQ(vga_.crtc().CharacterHeight(), 16);
  const std::uint8_t top[16] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  vga_.SetGlyphRows('T', top);
  for (const auto& [height, rows] : {std::pair{8, 50}, std::pair{14, 29}, std::pair{16, 25}}) {
    SCOPED_TRACE(height);
    // The low five bits hold the height less one. Bit 6 belongs to the line compare value and is
    // kept set, as in the usual text-mode value 0x4F.
    Write(0x3D4, 9, static_cast<std::uint8_t>(0x40 | (height - 1)));
    EXPECT_EQ(render::ScreenOf(vga_).rows(), rows);
    // With 50 rows this writes up to cell 3920, past the 2000 cells of the 25-row screen.
    for (int row = 0; row < rows; ++row) vga_.SetCell(row * 80, 'T', 0x07);
    render::RenderFrame(vga_, 0, px_.data());
    for (int row = 0; row < rows; ++row) {
      EXPECT_TRUE(Ink(px_, 720, 0, row * height)) << row;
      if (row * height + 1 < 400) {
        EXPECT_FALSE(Ink(px_, 720, 0, row * height + 1)) << row;
      }
    }
  }
}

TEST_F(AdapterShapeTest, AttributeBit3ChoosesTheCharacterMap) {
  // One dot tells the maps apart: the first glyph inks the leftmost dot of its top row, the second
  // the eighth.
  const std::uint8_t first[16] = {0x80}, second[16] = {0x01};
  vga_.SetGlyphRows('A', first);  // map 0
  vga_.SetCell(0, 'A', 0x07);
  vga_.SetCell(1, 'A', 0x0F);
  // Plane 2 through the CPU window, as the BIOS loads a font: map 1 at 0x4000.
  Write(0x3C4, 2, 0x04);
  // Sequential addressing: without it, odd and even addresses would go to different planes, as
  // they do for text, and the glyph's rows would not land one after another.
  Write(0x3C4, 4, 0x07);
  Write(0x3CE, 4, 0x02);
  Write(0x3CE, 5, 0x00);
  Write(0x3CE, 6, 0x00);
  // The slot of 'A' is at 65 * 32 = 0x820, so its top row goes to 0xA0000 + 0x4000 + 0x820 =
  // 0xA4820.
  for (int line = 0; line < 16; ++line)
    vga_.WriteMemory(0xA0000 + pc::FontMapOffset(1) + 'A' * 32 + static_cast<std::uint32_t>(line),
                     second[line]);
  // Back to the text-mode values: writes reach planes 0 and 1 again, and the window returns to
  // 0xB8000.
  Write(0x3C4, 2, 0x03);
  Write(0x3C4, 4, 0x03);
  Write(0x3CE, 4, 0x00);
  Write(0x3CE, 5, 0x10);
  Write(0x3CE, 6, 0x0E);
  render::RenderFrame(vga_, 0, px_.data());
  EXPECT_TRUE(Ink(px_, 720, 0, 0)) << "both maps 0: the first glyph";
  EXPECT_EQ(px_[9], 0xFFFFFFu) << "in white for bit 3";
  // Map A (bit 3 set) = 1, map B (clear) = 0: SR03 bits 2-3 = 1.
  Write(0x3C4, 3, 0x04);
  EXPECT_EQ(vga_.sequencer().CharacterMapA(), 1);
  EXPECT_EQ(vga_.sequencer().CharacterMapB(), 0);
  render::RenderFrame(vga_, 0, px_.data());
  EXPECT_TRUE(Ink(px_, 720, 0, 0)) << "bit 3 clear: map 0";
  // Pixel 16 is the eighth dot of cell 1, the only ink in the top row of map 1's glyph; pixel 9,
  // where map 0's glyph had its dot, is now background.
  EXPECT_EQ(px_[9 + 7], 0xFFFFFFu) << "bit 3 set: map 1's glyph";
  EXPECT_NE(px_[9], 0xFFFFFFu);
  // Maps 4-7 lie 8 KiB above 0-3, and bits 5 and 4 give their high bit.
  Write(0x3C4, 3, 0x3D);
  EXPECT_EQ(vga_.sequencer().CharacterMapA(), 7);
  EXPECT_EQ(vga_.sequencer().CharacterMapB(), 5);
  // Map 5 lies 0x2000 above map 1 at 0x4000, and map 7 the same distance above map 3 at 0xC000.
  EXPECT_EQ(pc::FontMapOffset(5), 0x6000u);
  EXPECT_EQ(pc::FontMapOffset(7), 0xE000u);
}

TEST_F(AdapterShapeTest, AModeSetRestoresThePowerOnShape) {
  Write(0x3C4, 1, 0x01);
  // 0x47 makes characters 8 lines high, so the 16 read back at the end can only come from the mode
  // set.
  Write(0x3D4, 9, 0x47);
  Write(0x3C4, 3, 0x04);
  vga_.SetSquarePixels(true);
  vga_.SetMode(3);
  EXPECT_EQ(render::ScreenOf(vga_), render::Screen{});
  EXPECT_EQ(vga_.sequencer().CharacterMapA(), 0);
  EXPECT_EQ(vga_.crtc().CharacterHeight(), 16);
}

}  // namespace
