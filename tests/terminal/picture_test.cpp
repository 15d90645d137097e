// SPDX-License-Identifier: MIT
// From adapter state to terminal cells: the code page characters, the block elements that
// follow the glyphs the program draws itself, colours through the DAC, blink and cursor.
#include "host/terminal/picture.h"

#include <gtest/gtest.h>
#include <wchar.h>

#include <clocale>
#include <cstdio>

#include "host/terminal/block_glyphs.h"
#include "host/terminal/colours.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "render/text_colours.h"
#include "resources/resources.h"

namespace terminal {
namespace {

std::array<std::uint8_t, 16> Lines(std::initializer_list<int> lines, std::uint8_t pattern) {
  std::array<std::uint8_t, 16> rows{};
  for (int y : lines) rows[static_cast<std::size_t>(y)] = pattern;
  return rows;
}

TEST(BlockGlyphs, EveryCandidateIsItsOwnClosestCharacter) {
  const char32_t blocks[] = {U' ', U'█', U'▀', U'▄', U'▌', U'▐', U'▁', U'▂', U'▃', U'▅',
                             U'▆', U'▇', U'▔', U'▏', U'▎', U'▍', U'▋', U'▊', U'▉', U'▕',
                             U'▘', U'▝', U'▖', U'▗', U'▚', U'▞', U'▛', U'▜', U'▙', U'▟'};
  for (char32_t c : blocks) {
    std::uint8_t rows[16];
    ASSERT_TRUE(BlockCharacterRows(c, rows)) << static_cast<int>(c);
    EXPECT_EQ(ClosestBlockCharacter(rows), c) << static_cast<int>(c);
  }
}

TEST(BlockGlyphs, TheGaugeFillsByEighths) {
  // The gauge's glyphs: four thin lines (scan lines 4, 6, 7, 9), as far right as the points.
  const char32_t byColumns[] = {U' ', U'▏', U'▎', U'▍', U'▌', U'▋', U'▊', U'▉', U'█'};
  for (int columns = 0; columns <= 8; ++columns) {
    const auto pattern = static_cast<std::uint8_t>(0xFF00 >> columns);
    EXPECT_EQ(ClosestBlockCharacter(Lines({4, 6, 7, 9}, pattern).data()), byColumns[columns])
        << columns << " columns";
  }
  EXPECT_EQ(ClosestBlockCharacter(GaugeFullGlyph.lines.data()), U'█');
}

TEST(BlockGlyphs, AShapeMovingUpChangesCharacter) {
  // A solid shape in the lower part of a cell rising by scan lines, as the logo does.
  char32_t previous = 0;
  int changes = 0;
  for (int top = 10; top >= 4; top -= 2) {
    std::array<std::uint8_t, 16> rows{};
    for (int y = top; y < 16; ++y) rows[static_cast<std::size_t>(y)] = 0xFF;
    const char32_t c = ClosestBlockCharacter(rows.data());
    if (previous != 0 && c != previous) ++changes;
    previous = c;
  }
  EXPECT_EQ(changes, 3);
}

class PictureTest : public testing::Test {
 protected:
  pc::Machine machine;
  pc::VgaAdapter& vga = machine.vga();
  GlyphChooser glyphs;
  Picture picture;

  const TermCell& Build(int cell, std::uint8_t code, std::uint8_t attr, std::int64_t frame = 0) {
    vga.SetCell(cell, code, attr);
    glyphs.Update(vga);
    BuildPicture(vga, glyphs, frame, picture);
    return picture.cells[static_cast<std::size_t>(cell)];
  }
};

TEST_F(PictureTest, AllCodesShowTheirCodePageCharacterOneColumnWide) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const char32_t c = Build(code, static_cast<std::uint8_t>(code), 0x07).glyph;
    EXPECT_EQ(c, Cp437ToUnicode(static_cast<std::uint8_t>(code))) << code;
    EXPECT_EQ(::wcwidth(static_cast<wchar_t>(c)), 1) << code;
  }
}

TEST_F(PictureTest, RedrawnCodesFollowTheirGlyphs) {
  EXPECT_EQ(Build(0, 198, 0x0A).glyph, U'╞');  // the adapter's own glyph: its character
  vga.SetGlyphRows(198, GaugeFullGlyph.lines.data());
  EXPECT_EQ(Build(0, 198, 0x0A).glyph, U'█');
  vga.SetGlyphRows(199, Lines({4, 6, 7, 9}, 0xE0).data());
  EXPECT_EQ(Build(1, 199, 0x0A).glyph, U'▍');
  vga.SetGlyphRows(215, Lines({8, 9, 10, 11, 12, 13, 14, 15}, 0xFF).data());
  EXPECT_EQ(Build(2, 215, 0x0A).glyph, U'▄');
  // The upper three eighths: a lower five-eighths block with the colours swapped.
  vga.SetGlyphRows(216, Lines({0, 1, 2, 3, 4, 5}, 0xFF).data());
  const TermCell swapped = Build(4, 216, 0x1A);
  EXPECT_EQ(swapped.glyph, U'▅');
  EXPECT_EQ(swapped.fg, render::CurrentTextColours(vga)[1]);
  EXPECT_EQ(swapped.bg, render::CurrentTextColours(vga)[10]);
  // A decorative letter is still the letter.
  vga.SetGlyphRows('K', Lines({1, 2, 3}, 0xFF).data());
  EXPECT_EQ(Build(3, 'K', 0x0A).glyph, U'K');
}

TEST_F(PictureTest, ColoursComeFromTheDacThroughTheAttributeMapping) {
  pc::Dac::Entry& blue = vga.dac().entries[1];
  blue = {10, 20, 30};
  pc::Dac::Entry& yellow = vga.dac().entries[62];  // colour 14 is DAC entry 62
  yellow = {63, 63, 0};
  const TermCell& cell = Build(0, 'A', 0x1E);
  EXPECT_EQ(cell.bg, Rgb(pc::DacTo8Bit(10), pc::DacTo8Bit(20), pc::DacTo8Bit(30)));
  EXPECT_EQ(cell.fg, Rgb(255, 255, 0));
  blue = {0, 0, 0};  // a fade step
  EXPECT_EQ(Build(0, 'A', 0x1E).bg, 0u);
  // A blank shows no foreground.
  EXPECT_EQ(Build(1, ' ', 0x1E).fg, kAnyColour);
}

TEST_F(PictureTest, BlinkingTextHidesInTheOffPhase) {
  const int off = pc::VideoTiming::kCharBlinkFrames;
  EXPECT_EQ(Build(0, 'B', 0x8F, 0).glyph, U'B');
  EXPECT_TRUE(picture.anyBlinking);
  const TermCell hidden = Build(0, 'B', 0x8F, off);
  EXPECT_EQ(hidden.glyph, U' ');
  EXPECT_EQ(hidden.bg, 0u);  // bit 7 blinks, so the background is colour 0, not 8
  EXPECT_EQ(Build(0, 'B', 0x0F, off).glyph, U'B');
  EXPECT_FALSE(picture.anyBlinking);
}

// The logo's eight glyphs at phase 1-6, as the exit screen's animation uploads them: each of
// its four 8-pixel columns, 32 scan lines tall, rotated up by phase - 1 lines.
std::array<std::array<std::uint8_t, 16>, 8> LogoAtPhase(int phase) {
  std::array<std::array<std::uint8_t, 16>, 8> glyphs{};
  for (std::size_t k = 0; k < 4; ++k)
    for (std::size_t j = 0; j < 32; ++j) {
      const std::size_t from = (j + static_cast<std::size_t>(phase) - 1) % 32;
      const std::uint8_t line = LogoGlyphs[from < 16 ? k : k + 4].lines[from % 16];
      glyphs[j < 16 ? k : k + 4][j % 16] = line;
    }
  return glyphs;
}

// How many of a glyph's 8x16 pixels `shown` shows in the colour the adapter shows them.
int RightPixels(const std::uint8_t glyph[16], std::uint32_t fg, std::uint32_t bg,
                const TermCell& shown) {
  std::uint8_t rows[16];
  EXPECT_TRUE(BlockCharacterRows(shown.glyph, rows)) << static_cast<int>(shown.glyph);
  int right = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t want = (glyph[y] & (0x80 >> x)) != 0 ? fg : bg;
      const std::uint32_t got = (rows[y] & (0x80 >> x)) != 0 ? shown.fg : shown.bg;
      right += want == got ? 1 : 0;
    }
  return right;
}

TEST_F(PictureTest, TheLogoShowsMostOfItsPixelsRightInEveryPhase) {
  // The exit screen's logo cells: codes 211-214 above 215-218, colour 10 on 0.
  constexpr int kTop = 20 * kColumns + 43;
  for (int i = 0; i < 8; ++i)
    vga.SetCell(kTop + (i / 4) * kColumns + i % 4, static_cast<std::uint8_t>(211 + i), 0x0A);
  const std::uint32_t fg = render::CurrentTextColours(vga)[10], bg = 0;
  int allRight = 0, allPlain = 0;
  for (int phase = 1; phase <= 6; ++phase) {
    const auto logo = LogoAtPhase(phase);
    for (int i = 0; i < 8; ++i) vga.SetGlyphRows(211 + i, logo[static_cast<std::size_t>(i)].data());
    glyphs.Update(vga);
    BuildPicture(vga, glyphs, 0, picture);
    int right = 0, plain = 0;
    for (int i = 0; i < 8; ++i) {
      const std::uint8_t* glyph = logo[static_cast<std::size_t>(i)].data();
      right +=
          RightPixels(glyph, fg, bg,
                      picture.cells[static_cast<std::size_t>(kTop + (i / 4) * kColumns + i % 4)]);
      // The block character alone, in the cell's own colours.
      const char32_t c = ClosestBlockCharacter(glyph);
      plain += RightPixels(glyph, fg, bg, {c, c == U' ' ? kAnyColour : fg, bg});
    }
    const double share = right / (8.0 * 128), plainShare = plain / (8.0 * 128);
    std::printf("logo phase %d: %.1f%% of the pixels right (%.1f%% in the cells' own colours)\n",
                phase, 100 * share, 100 * plainShare);
    // Thin diagonals are beyond any block character: about three pixels in four are right.
    EXPECT_GE(right, plain) << "phase " << phase;
    EXPECT_GE(share, 0.72) << "phase " << phase;
    allRight += right;
    allPlain += plain;
  }
  EXPECT_GT(allRight, allPlain) << "swapping the colours never helped";
}

TEST_F(PictureTest, CursorFollowsTheAdapter) {
  vga.SetCursorCell(5 * 80 + 7);
  vga.SetCursorShape(0x0D, 0x0E);
  Build(0, ' ', 0x07);
  EXPECT_TRUE(picture.cursorVisible);
  EXPECT_EQ(picture.cursorCell, 407);
  EXPECT_FALSE(picture.cursorBlock);
  vga.SetCursorShape(0x26, 0x07);  // bit 5: hidden
  Build(0, ' ', 0x07);
  EXPECT_FALSE(picture.cursorVisible);
}

}  // namespace
}  // namespace terminal
