// From adapter state to terminal cells: the code page characters, the block elements that
// follow the glyphs the program draws itself, colours through the DAC, blink and cursor.
#include "host/terminal/picture.h"

#include <gtest/gtest.h>
#include <wchar.h>

#include <clocale>

#include "host/terminal/block_glyphs.h"
#include "host/terminal/colours.h"
#include "platform/cp437.h"
#include "platform/machine.h"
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
