// SPDX-License-Identifier: MIT
// korvan --view programs the adapter as the file asks, as a VGA allows: 8-dot characters from
// the SAUCE letter spacing (a 640x400 picture), square pixels from the aspect, the character
// height of an IBM EGA or VGA50 font or of a file's own (28 or 50 rows), and a 512-character
// font in two font maps chosen by attribute bit 3; the standard look comes back for the box
// and at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "formats/ansi.h"
#include "formats/xbin.h"
#include "platform/rom_font.h"
#include "tests/formats/png_file.h"

namespace {

namespace fs = std::filesystem;
using e2e::Dump;

// These tests write pictures whose SAUCE record or own font asks for a certain screen shape, show
// them in the viewer, and check the shape, the loaded glyphs and the pixels. Rows marks every
// picture row in its first column, so one character tells which row is at a given place on the
// screen; Asking adds a record with chosen flags and font name. The script's dumps are read from
// the run's result, while its screenshots are files read back after the run has ended.
fs::path WriteFile(const fs::path& dir, const std::string& name,
                   const std::vector<std::uint8_t>& bytes) {
  const fs::path path = dir / name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Row r's first cell holds 'A' + r % 26, in colour 1 + r % 15.
formats::Picture Rows(int height) {
  // The width is left as Picture sets it, since only column 0 matters here. Letters repeat after
  // 26 rows, so row 49 is 'A' + 23 = 'X'; the colour runs from 1 to 15 and is never black.
  formats::Picture p;
  p.Resize(height, {0x20, 0x07});
  for (int row = 0; row < height; ++row)
    p.At(0, row) = {static_cast<std::uint8_t>('A' + row % 26),
                    static_cast<std::uint8_t>(1 + row % 15)};
  return p;
}

// The record starts empty instead of from VgaTextSauce, so that it asks for nothing beyond the
// flags and name passed in.
formats::Picture Asking(int height, std::uint8_t flags, const std::string& font) {
  formats::Picture p = Rows(height);
  p.sauce = formats::Sauce{};
  p.sauce->flags = flags;
  p.sauce->fontName = font;
  return p;
}

TEST(ViewerScreens, LetterSpacingAndAspectFromTheRecord) {
  const fs::path dir = e2e::ScratchDirectory();
  e2e::RunOptions options;
  // No file sets both flags, which shows that letter spacing and aspect are taken separately.
  options.view = {
      WriteFile(dir, "eight.ans", formats::WriteAnsi(Asking(30, formats::kSauceEightDots, ""))),
      WriteFile(dir, "square.ans", formats::WriteAnsi(Asking(30, formats::kSauceSquare, ""))),
      WriteFile(dir, "plain.ans", formats::WriteAnsi(Asking(30, 0, "")))};
  // The box is opened over eight.ans, the file with 8-dot letters, so its 720 pixels can only come
  // from switching the screen back for the box.
  const auto run =
      e2e::Run("idle\ndump eight\nscreenshot " + (dir / "eight.png").string() +
                   "\nkey F1\nidle\ndump box\nscreenshot " + (dir / "box.png").string() +
                   "\nkey Esc Right\nidle\ndump square\nkey Right\nidle\ndump plain\nscreenshot " +
                   (dir / "plain.png").string() + "\nkey Esc\nidle\ndump end\n",
               options);
  ASSERT_EQ(run.exitCode, 0);
  PngPixels eight, box, plain;
  ASSERT_TRUE(ReadPng((dir / "eight.png").string(), eight));
  ASSERT_TRUE(ReadPng((dir / "box.png").string(), box));
  ASSERT_TRUE(ReadPng((dir / "plain.png").string(), plain));
  // 80 characters of 8 dots make 640 pixels; at the standard 9 dots they make the 720 expected for
  // the box and the plain file. The height is 25 rows of 16 lines in each case.
  EXPECT_EQ(eight.width, 640);
  EXPECT_EQ(eight.height, 400);
  EXPECT_EQ(run["eight"].screen.cellWidth, 8);
  EXPECT_EQ(box.width, 720) << "the box in the standard look";
  EXPECT_FALSE(run["box"].screen.given);
  EXPECT_TRUE(run["square"].screen.squarePixels);
  EXPECT_EQ(run["square"].screen.cellWidth, 9) << "no letter spacing said: 9 pixels";
  EXPECT_EQ(plain.width, 720);
  EXPECT_FALSE(run["plain"].screen.given) << "nothing asked: the power-on shape";
  EXPECT_FALSE(run["end"].screen.given);
}

TEST(ViewerScreens, EgaAndVga50FontsShowTwentyEightAndFiftyRows) {
  const fs::path dir = e2e::ScratchDirectory();
  // 120 rows are more than two screens of 50, so PgDn can move a full page and End still has
  // further to go.
  const formats::Picture tall = Rows(120);
  formats::Picture ega = tall, vga50 = tall;
  ega.sauce = formats::Sauce{};
  ega.sauce->fontName = "IBM EGA";
  ega.sauce->dataType = formats::kSauceCharacter;
  // The record is copied once its data type is set, so both have it; the new name below changes
  // only the copy.
  vga50.sauce = ega.sauce;
  vga50.sauce->fontName = "IBM VGA50";
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "ega.ans", formats::WriteAnsi(ega)),
                  WriteFile(dir, "vga50.ans", formats::WriteAnsi(vga50))};
  const auto run = e2e::Run(
      "idle\ndump ega\nkey Right\nidle\ndump vga50\nkey PgDn\nidle\ndump paged\nkey End\nidle\n"
      "dump end\nkey Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);
  const Dump& e = run["ega"];
  EXPECT_EQ(e.screen.cellHeight, 14);
  // 400 lines divided by 14 give 28 rows with 8 lines left over, and that part row counts in the
  // total.
  EXPECT_EQ(e.screen.rows, 29) << "28 whole rows and the first 8 lines of a 29th";
  for (int row = 1; row <= 28; ++row) EXPECT_EQ(e.Char(1, row), 'A' + (row - 1) % 26) << row;
  // The picture does have a row 29, beginning with 'C', so a blank here shows that the part row is
  // not used for the piece.
  EXPECT_EQ(e.Char(1, 29), 0x20) << "the part row stays blank";
  // A letter, a shade and a full block stand for the font. Writing int{'A'} gives the list one
  // element type; a char beside ints would not compile.
  for (const int code : {int{'A'}, 0xB1, 0xDB})
    for (int line = 0; line < 14; ++line)
      EXPECT_EQ(e.glyphs[static_cast<std::size_t>(code * 14 + line)],
                RomFont14[static_cast<std::size_t>(code * 14 + line)]);
  const Dump& v = run["vga50"];
  EXPECT_EQ(v.screen.cellHeight, 8);
  EXPECT_EQ(v.screen.rows, 50);
  // The dump's text follows the rows of the screen, 400 / 8 = 50 here, and is not fixed at 25.
  EXPECT_EQ(v.text.size(), 50u);
  for (int row = 1; row <= 50; ++row) EXPECT_EQ(v.Char(1, row), 'A' + (row - 1) % 26) << row;
  EXPECT_EQ(v.glyphs[static_cast<std::size_t>('A' * 8 + 2)], RomFont8['A' * 8 + 2]);
  // A page is one row less than the screen, so the old bottom row becomes the top one: row 49
  // counted from 0, an 'X'.
  EXPECT_EQ(run["paged"].Char(1, 1), 'A' + 49 % 26) << "a page of 49 rows";
  // The last of the 120 rows is row 119 counted from 0: 119 % 26 = 15, a 'P', on the bottom line.
  EXPECT_EQ(run["end"].Char(1, 50), 'A' + 119 % 26);
}

TEST(ViewerScreens, AFiveHundredTwelveCharacterFontUsesBothFontMaps) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture p = Rows(25);
  formats::Font font;
  font.height = 8;
  // The first 256 characters have ink in their left four dots and the second 256 in their right
  // four. The same code then looks different depending on which half of the font it is drawn from.
  for (int code = 0; code < 512; ++code)
    for (int line = 0; line < 8; ++line)
      font.glyphs.push_back(static_cast<std::uint8_t>(code < 256 ? 0xF0 : 0x0F));
  p.font = font;
  p.At(0, 0) = {'x', 0x07};  // bit 3 clear: the first 256, light grey
  p.At(1, 0) = {'x', 0x0F};  // bit 3 set: the second 256, light grey too
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "wide.xb", formats::WriteXBin(p))};
  const auto run = e2e::Run(
      "idle\ndump wide\nscreenshot " + (dir / "wide.png").string() + "\nkey Esc\nidle\n", options);
  ASSERT_EQ(run.exitCode, 0);
  const Dump& d = run["wide"];
  // Equal numbers would mean that bit 3 chooses between two names for one font map, and only 256
  // characters could be shown.
  EXPECT_NE(d.screen.mapSet, d.screen.mapClear);
  EXPECT_EQ(d.screen.rows, 50) << "the font's 8 lines";
  // The size is asserted first because the check below reads byte 120 * 8 = 960 of this table.
  ASSERT_EQ(d.glyphsBit3.size(), 256u * 8);
  // Both tables are indexed by the 8-bit code alone: character 256 + 'x' of the font is 'x' in the
  // second one.
  EXPECT_EQ(d.glyphs['x' * 8], 0xF0);
  EXPECT_EQ(d.glyphsBit3['x' * 8], 0x0F);
  PngPixels shot;
  ASSERT_TRUE(ReadPng((dir / "wide.png").string(), shot));
  // Cell 1's ink is on its right half, in colour 15 shown as 7.
  EXPECT_EQ(shot.At(9 + 6, 2), shot.At(1, 2));
  // Cells are 9 pixels wide, so cell 1 starts at x = 9. Its dot 1 is paper and its dot 6 is ink,
  // while in cell 0 dot 1 is ink. A cell drawn from the wrong half would fail here.
  EXPECT_NE(shot.At(9 + 1, 2), shot.At(1, 2));
  // Light grey ties the comparisons above to a real colour; if bit 3 still brightened the text,
  // cell 1 would be white instead.
  EXPECT_EQ(shot.At(1, 2), 0xAAAAAAu);
}

TEST(ViewerScreens, AFontShorterThanEightLinesShowsInEightLineCellsWithANote) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture p = Rows(25);
  formats::Font font;
  font.height = 4;
  // Every line the font has is solid ink, so any blank line in a loaded glyph must have been added
  // by the viewer.
  font.glyphs.assign(256 * 4, 0xFF);
  p.font = font;
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "tiny.xb", formats::WriteXBin(p))};
  const auto run = e2e::Run("idle\ndump tiny\nkey Esc\nidle\n", options);
  ASSERT_EQ(run.exitCode, 0);
  const Dump& d = run["tiny"];
  EXPECT_EQ(d.screen.cellHeight, 8);
  EXPECT_NE(d.text[49].find("its font is 8x4; shown in 8x8 cells"), std::string::npos)
      << "the note on the last of the 50 rows";
  EXPECT_EQ(d.glyphs['A' * 8 + 3], 0xFF);
  EXPECT_EQ(d.glyphs['A' * 8 + 4], 0x00);
}

}  // namespace
