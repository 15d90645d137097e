// SPDX-License-Identifier: MIT
// korvan --view on the ways through a piece: Home and End, Ctrl+Right and Ctrl+Left across a
// piece wider than the screen with its columns in the F1 box, the box itself scrolling through
// every comment line, and the fonts a SAUCE record names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/code_page_glyphs.h"
#include "e2e_support.h"
#include "formats/ansi.h"
#include "formats/bin.h"
#include "platform/rom_font.h"

namespace {

namespace fs = std::filesystem;
using e2e::Dump;

// Each test builds pictures in memory, writes them to a scratch directory with the format writers,
// and runs the viewer once on a script of keys. A "dump NAME" in the script keeps the screen of
// that moment, and the test reads it back as run["NAME"] after the run has ended. The script waits
// with "idle" before each dump, so a key has taken effect by then. Expectations come from the same
// in-memory picture that was written, through Shows for whole screens and BoxHas for lines of the
// box, so the two must stay in step.
fs::path WriteFile(const fs::path& dir, const std::string& name,
                   const std::vector<std::uint8_t>& bytes) {
  const fs::path path = dir / name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Each cell tells its column and row apart: the column in the character, the row in the
// attribute.
formats::Picture Numbered(int width, int height) {
  // The width is set before Resize, which is given only the height.
  formats::Picture p;
  p.width = width;
  p.Resize(height, {});
  // Codes run from 32 to 231 and repeat after 200 columns, attributes from 1 to 127 and repeat
  // after 127 rows, so a picture within those sizes has no two equal cells. Column 40 of row 35
  // (both from 0) is code 72 with attribute 36. Bit 7 of the attribute stays clear.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      p.At(column, row) = {static_cast<std::uint8_t>(32 + column % 200),
                           static_cast<std::uint8_t>(row % 127 + 1)};
  return p;
}

// The screen shows the picture's columns from `left` and rows up to `bottom` (both 1-based).
bool Shows(const Dump& d, const formats::Picture& p, int left, int bottom) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Turns 1-based screen places into 0-based picture cells: with left 41 and bottom 60, the
      // top left corner is x = 40, y = 35 and the bottom row is y = 59.
      const int x = left + column - 2, y = bottom - 25 + row - 1;
      // Past the right or lower edge the screen must hold code 0 in grey on black, a code Numbered
      // never makes. Only those edges are tested, so callers keep left at 1 or more and bottom at
      // 25 or more.
      const formats::Cell cell = x < p.width && y < p.height ? p.At(x, y) : formats::Cell{0, 7};
      if (d.Char(column, row) != cell.code || d.Attr(column, row) != cell.attribute) return false;
    }
  return true;
}

bool BoxHas(const Dump& d, const std::string& text) {
  // The first and last rows are left out, so a match has to lie on rows 2 to 24 of a 25-row
  // screen; a note on row 25 does not count.
  return std::any_of(d.text.begin() + 1, d.text.end() - 1,
                     [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

TEST(ViewerMoves, HomeEndAndPanningAcrossAWidePiece) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture wide = Numbered(160, 60);
  wide.sauce = formats::Sauce{};
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "wide.bin", formats::WriteBin(wide))};
  // The moves build on each other: every dump starts from the place the keys before it left, so a
  // key added or taken out shifts all the expectations after it.
  const auto run = e2e::Run(
      "idle\nkey End\nidle\ndump end\nkey Home\nidle\ndump home\n"
      "key Ctrl+Right\nidle\ndump right-1\nkey F1\nidle\ndump box\nkey Esc\nidle\ndump after-box\n"
      "key Ctrl+Right\nidle\ndump right-2\nkey Ctrl+Right\nidle\ndump right-3\n"
      "key Down PgDn\nidle\ndump scrolled\nkey Ctrl+Left\nidle\ndump left-1\n"
      "key Ctrl+Left Ctrl+Left\nidle\ndump left-3\nkey Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Shows(run["end"], wide, 1, 60)) << "End: the last row at the bottom";
  EXPECT_TRUE(Shows(run["home"], wide, 1, 25));
  EXPECT_TRUE(Shows(run["right-1"], wide, 41, 25)) << "40 columns to the right";
  // The range is the left column and 79 more: 41 + 79 = 120.
  EXPECT_TRUE(BoxHas(run["box"], "Columns  41-120 of 160"));
  EXPECT_TRUE(Shows(run["after-box"], wide, 41, 25)) << "the box keeps the columns";
  EXPECT_TRUE(Shows(run["right-2"], wide, 81, 25)) << "the last 80 columns";
  // The furthest left column is 160 - 80 + 1 = 81; a full third step would have gone to 121.
  EXPECT_TRUE(Shows(run["right-3"], wide, 81, 25)) << "no further than the picture";
  // Down moves one row and PgDn 24, so the bottom row goes from 25 to 50.
  EXPECT_TRUE(Shows(run["scrolled"], wide, 81, 50)) << "rows scroll in the columns shown";
  EXPECT_TRUE(Shows(run["left-1"], wide, 41, 50));
  // The first of the two keys goes from 41 to 1 and the second has nowhere to go; the rows stay
  // where they were.
  EXPECT_TRUE(Shows(run["left-3"], wide, 1, 50));
}

TEST(ViewerMoves, TheBoxShowsEveryCommentLineAndScrollsToThem) {
  const fs::path dir = e2e::ScratchDirectory();
  // With 80 columns the codes are 32 to 111, none of them a control code that would upset an .ANS
  // file.
  formats::Picture p = Numbered(80, 30);
  p.sauce = formats::VgaTextSauce();
  p.sauce->title = "Long Notes";
  // Thirty lines are more than the 23 rows BoxHas looks through, so the last one can only be seen
  // by scrolling.
  for (int i = 1; i <= 30; ++i)
    p.sauce->comments.push_back("comment line " + std::to_string(i) + " of 30");
  // This replaces the flags VgaTextSauce gave and leaves iCE colours out. The 0x01 in the expected
  // 0x13 therefore has to come from iceColours below, by way of the writer.
  p.sauce->flags = formats::kSauceEightDots | formats::kSauceSquare;
  p.iceColours = true;
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "notes.ans", formats::WriteAnsi(p))};
  const auto run = e2e::Run(
      "idle\nkey F1\nidle\ndump top\nkey Down\nidle\ndump down\nkey End\nidle\ndump end\n"
      "key Home\nidle\ndump home\nkey Esc\nidle\ndump closed\nkey Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);
  const Dump& top = run["top"];
  EXPECT_TRUE(BoxHas(top, "Title    Long Notes"));
  EXPECT_TRUE(BoxHas(top, "Flags    0x13: iCE colours, 8-pixel letters, square pixels"));
  // 80 characters of 8 pixels make 640, and 25 rows of 16 lines make 400.
  EXPECT_TRUE(BoxHas(top, "Screen   80x25 characters of 8x16, 640x400, square pixels"));
  EXPECT_TRUE(BoxHas(top, "Comments comment line 1 of 30"));
  EXPECT_FALSE(BoxHas(top, "comment line 30 of 30"));
  // The title is the line to watch because it is near enough to the top for a single Down to take
  // it out of view.
  EXPECT_FALSE(BoxHas(run["down"], "Title    Long Notes")) << "Down scrolls the box a line";
  EXPECT_TRUE(BoxHas(run["end"], "comment line 30 of 30"));
  EXPECT_TRUE(BoxHas(run["home"], "Title    Long Notes"));
  EXPECT_TRUE(Shows(run["closed"], p, 1, 25)) << "Esc closes the box, not the viewer";
  // The dump lies between the two Escs of the script: the first closes the box and the second
  // leaves the viewer.
  EXPECT_FALSE(run["closed"].ended);
}

// Only the font name differs from the usual VGA text record, so what the files show differently
// comes from that name.
formats::Picture Named(const std::string& fontName) {
  formats::Picture p = Numbered(80, 25);
  p.sauce = formats::VgaTextSauce();
  p.sauce->fontName = fontName;
  return p;
}

TEST(ViewerMoves, TheRecordsFontNameChoosesTheFontOrANoteNamesIt) {
  const fs::path dir = e2e::ScratchDirectory();
  e2e::RunOptions options;
  // The order here is the order in which Right reaches the files, and the script's dump names
  // follow it.
  options.view = {WriteFile(dir, "russian.ans", formats::WriteAnsi(Named("IBM VGA 866"))),
                  WriteFile(dir, "topaz.ans", formats::WriteAnsi(Named("Amiga Topaz 2+"))),
                  WriteFile(dir, "odd.ans", formats::WriteAnsi(Named("IBM VGA 999"))),
                  WriteFile(dir, "lines.ans", formats::WriteAnsi(Named("Amiga\nTopaz")))};
  const auto run = e2e::Run(
      "idle\ndump russian\nkey F1\nidle\ndump russian-box\nkey Esc Right\nidle\ndump topaz\n"
      "key Right\nidle\ndump odd\nkey Right\nidle\ndump lines\nkey Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);
  // Code page 866: code 0x80 is А, a shipped glyph; code 0xB0 the shade code page 437 has.
  const auto glyphs = CodePageGlyphs();
  // The expected letter is looked up by its Unicode code point, U+0410, and the assertion below
  // guards the use of the iterator in the loop.
  const auto a = std::find_if(glyphs.begin(), glyphs.end(),
                              [](const CodePageGlyph& g) { return g.codePoint == 0x0410; });
  ASSERT_NE(a, glyphs.end());
  const Dump& russian = run["russian"];
  for (int line = 0; line < 16; ++line) {
    // A font holds 16 bytes a character, so code 0x80 starts at byte 2048. The three codes cover a
    // letter that the code page replaces, a shade and an ASCII letter that both keep the ROM's
    // shapes.
    EXPECT_EQ(russian.font[0x80 * 16 + line], a->lines16[static_cast<std::size_t>(line)]);
    EXPECT_EQ(russian.font[0xB0 * 16 + line], RomFont[0xB0 * 16 + line]);
    EXPECT_EQ(russian.font['A' * 16 + line], RomFont['A' * 16 + line]);
  }
  EXPECT_TRUE(BoxHas(run["russian-box"], "Font     IBM VGA 866, 8x16, code page 866 (Russian)"));
  // 0x4F is the attribute of a note. The piece's own row 25 has attribute 24 % 127 + 1 = 25, so
  // the two cannot be confused.
  EXPECT_NE(russian.Attr(1, 25), 0x4F) << "no note";
  EXPECT_NE(run["topaz"].text[24].find("its font Amiga Topaz 2+ is shown in IBM VGA"),
            std::string::npos);
  // The whole font is compared, since the Russian letters of the file before must not stay behind.
  EXPECT_TRUE(std::equal(RomFont.begin(), RomFont.end(), run["topaz"].font.begin()));
  // A name that begins like a known one but has an unknown number gets the same note and fallback.
  EXPECT_NE(run["odd"].text[24].find("its font IBM VGA 999 is shown in IBM VGA"),
            std::string::npos);
  // A name is code page 437 text: a line feed in it is the character of code 10.
  EXPECT_NE(run["lines"].text[24].find("its font Amiga\u25D9Topaz is shown in IBM VGA"),
            std::string::npos)
      << run["lines"].text[24];
}

}  // namespace
