// SPDX-License-Identifier: MIT
// ANSI text: what each control and sequence does to the cells, the writer's output read
// back, and hostile text.
#include "formats/ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats {
namespace {

// Feeds short ANSI texts to ReadAnsi and compares the resulting cells, attributes, size and damage
// message with hand-worked values. Bytes turns a literal into the reader's input, and RowText
// turns a row of cells back into a string that can be compared. The writer is tested through the
// reader: a picture goes through WriteAnsi and ReadAnsi and must come back with the same cells,
// except that control codes turn into blanks. The last test drives the cursor far past the limits
// on rows and columns.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A row of the picture as text: the character of each cell, '~' for an unwritten one.
std::string RowText(const Picture& p, int row, int columns) {
  std::string text;
  for (int x = 0; x < columns; ++x) {
    const Cell& c = p.At(x, row);
    // The whole cell is compared, not just its code, so a written blank shows as a space and an
    // untouched cell as '~'.
    text += c == kUnwrittenCell ? '~' : static_cast<char>(c.code);
  }
  return text;
}

TEST(Ansi, ControlsAndCursorMoves) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;  // first 6 columns of each row
  };
  const Case cases[] = {
      {"CR LF", "ab\r\ncd", {"ab~~~~", "cd~~~~"}},
      {"LF alone starts the row", "ab\ncd", {"ab~~~~", "cd~~~~"}},
      {"CR overwrites", "abc\rX", {"Xbc~~~"}},
      {"CUF skips, CUB returns", "a\x1b[2Cb\x1b[3Dc", {"ac~b~~"}},
      {"CUP is 1-based, row then column", "\x1b[2;3Hx\x1b[Hy", {"y~~~~~", "~~x~~~"}},
      {"CUD and CUU", "a\x1b[2Bb\x1b[Ac", {"a~~~~~", "~~c~~~", "~b~~~~"}},
      {"save and restore", "a\x1b[s\x1b[3;4Hb\x1b[uc", {"ac~~~~", "~~~~~~", "~~~b~~"}},
      {"erase to the end of the line", "abcdef\x1b[1;3H\x1b[K", {"ab~~~~"}},
      {"erase the display and go home", "abc\r\ndef\x1b[2Jz", {"z~~~~~"}},
      {"tab to the next multiple of 8", "a\tb", {"a~~~~~"}},
      {"unknown and private sequences are skipped", "\x1b[?7h\x1b[=3ha\x1b[5nb\x1b(c", {"ab(c~~"}},
      {"byte 26 ends the text",
       "ab\x1a"
       "cd",
       {"ab~~~~"}},
      {"an escape cut off at the end", "ab\x1b[3", {"ab~~~~"}},
      {"codes below 32 are characters", "\x01\x18\x19\x1e", {"\x01\x18\x19\x1e~~"}},
  };
  for (const Case& c : cases) {
    const ReadResult read = ReadAnsi(Bytes(c.text));
    EXPECT_EQ(read.damage, "") << c.what;
    // The number of rows listed is also the expected height. It has to match before the loop,
    // which reads one picture row for each expected string.
    ASSERT_EQ(read.picture.height, static_cast<int>(c.rows.size())) << c.what;
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      EXPECT_EQ(RowText(read.picture, static_cast<int>(row), 6), c.rows[row]) << c.what;
  }
  // The table compares six columns only, so the character after the tab, in column 8, is checked
  // here.
  EXPECT_EQ(ReadAnsi(Bytes("a\tb")).picture.At(8, 0).code, 'b');
}

TEST(Ansi, ColourSequences) {
  struct Case {
    const char* sgr;
    std::uint8_t attribute;
  };
  // The low four bits are the foreground, the high four the background; 1 sets bit 3 and 5 sets
  // bit 7. ANSI counts red as 1 and blue as 4, the attribute the other way round, so 33;44 gives 6
  // on 1, or 0x16. The arguments of 38 and 48 must be skipped whole: in 48;2;1;2;3;35 the 1 is not
  // bold, and just 35 takes effect.
  const Case cases[] = {
      {"", 0x07},
      {"0", 0x07},
      {"31", 0x04},
      {"34", 0x01},
      {"33;44", 0x16},
      {"1;32", 0x0A},
      {"5;47", 0xF7},
      {"1;5;36;41", 0xCB},
      {"1;22", 0x07},
      {"5;25", 0x07},
      {"91", 0x0C},
      {"104", 0x97},
      {"31;39;42;49", 0x07},
      {"38;5;200;32", 0x02},
      {"48;2;1;2;3;35", 0x05},
      {"1;0;31", 0x04},
  };
  for (const Case& c : cases) {
    const ReadResult read = ReadAnsi(Bytes("\x1b[" + std::string(c.sgr) + "mx"));
    EXPECT_EQ(read.picture.At(0, 0).attribute, c.attribute) << c.sgr;
  }
}

TEST(Ansi, WidthAndHeightFromTheRecord) {
  // Without a record rows wrap at 80; with one at its width; its line count is a minimum.
  const std::string text(100, 'x');
  EXPECT_EQ(ReadAnsi(Bytes(text)).picture.height, 2);
  // 100 characters fill row 0 with 80 and leave 20, so the last one is in column 19 of row 1.
  EXPECT_EQ(ReadAnsi(Bytes(text)).picture.At(19, 1).code, 'x');
  std::vector<std::uint8_t> file = Bytes(text);
  Sauce s;
  s.dataType = kSauceCharacter;
  s.fileType = kSauceAnsiFile;
  s.tinfo1 = 40;
  // The text needs three rows at width 40 (40, 40 and 20 characters), so a height of 5 can come
  // only from the record.
  s.tinfo2 = 5;
  s.flags = kSauceIceColours;
  AppendSauce(file, s);
  const ReadResult read = ReadAnsi(file);
  EXPECT_EQ(read.picture.width, 40);
  EXPECT_EQ(read.picture.height, 5);
  EXPECT_EQ(RowText(read.picture, 2, 40), std::string(20, 'x') + std::string(20, '~'));
  EXPECT_TRUE(read.picture.iceColours);
  // A width passed by the caller wins over the record's 40.
  EXPECT_EQ(ReadAnsi(file, 100).picture.width, 100);
}

TEST(Ansi, WrittenPicturesReadBackCellForCell) {
  Picture p;
  p.width = 80;
  p.Resize(6, kUnwrittenCell);
  for (int x = 0; x < 80; ++x) {
    p.At(x, 0) = {static_cast<std::uint8_t>(0xB0 + x % 3),
                  static_cast<std::uint8_t>(x * 3)};                      // full
    p.At(x, 1) = {'-', 0x07};                                             // full, the blank colour
    if (x < 10) p.At(x, 3) = {static_cast<std::uint8_t>('a' + x), 0x8F};  // ends early
    p.At(x, 4) = {0x00, static_cast<std::uint8_t>(x == 79 ? 0x07 : 0x70)};  // code 0 cells
  }
  p.At(40, 2) = {'!', 0xFF};  // a lone cell in an otherwise unwritten row; row 5 stays unwritten
  p.sauce = Sauce{};
  p.sauce->title = "Iron Gate";
  p.sauce->flags = kSauceNineDots;
  const std::vector<std::uint8_t> file = WriteAnsi(p);
  const ReadResult read = ReadAnsi(file);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.picture.height, 6);
  EXPECT_EQ(read.picture.cells, p.cells);
  ASSERT_TRUE(read.picture.sauce);
  EXPECT_EQ(read.picture.sauce->title, "Iron Gate");
  // The test sets neither size field; the writer fills them in from the picture.
  EXPECT_EQ(read.picture.sauce->tinfo1, 80);
  EXPECT_EQ(read.picture.sauce->tinfo2, 6);
  EXPECT_TRUE(read.picture.sauce->NineDots());
  // Full rows wrap by themselves: no CR LF follows row 1.
  const std::string text(file.begin(), file.end());
  // Only row 1 contains '-', so this string could appear only if a line break followed that full
  // row, and the break would then add an empty row.
  EXPECT_EQ(text.find("-\r\n"), std::string::npos);
}

TEST(Ansi, ControlCodesAreWrittenAsBlanks) {
  Picture p;
  p.width = 6;
  p.Resize(1, kUnwrittenCell);
  // The first five codes are controls to the reader: written raw, they would move the cursor, end
  // the text or start a sequence. The 'k' in column 5 shows that each became exactly one cell.
  const std::uint8_t codes[] = {9, 10, 13, 26, 27, 'k'};
  for (int x = 0; x < 6; ++x) p.At(x, 0) = {codes[x], 0x1E};
  const ReadResult read = ReadAnsi(WriteAnsi(p));
  EXPECT_EQ(RowText(read.picture, 0, 6), "     k");
  EXPECT_EQ(read.picture.At(0, 0).attribute, 0x1E);
}

TEST(Ansi, HostileTextStopsAtTheRowLimit) {
  const ReadResult down = ReadAnsi(Bytes(std::string(kMaxRows + 3, '\n') + "x"));
  EXPECT_EQ(down.damage, "more than 10000 rows; the rest is left out");
  EXPECT_LE(down.picture.height, kMaxRows);
  // Cursor moves are held inside the picture, parameters past 9999 included.
  const ReadResult far = ReadAnsi(Bytes("\x1b[99999999;99999999Hx\x1b[99999A\x1b[99999Dy"));
  EXPECT_EQ(far.damage, "");
  // A row parameter held at 9999 is row 9998 counted from 0, which gives a height of 9999, still
  // under the row limit.
  EXPECT_EQ(far.picture.height, 9999);
  EXPECT_EQ(far.picture.At(79, 9998).code, 'x');
  EXPECT_EQ(far.picture.At(0, 0).code, 'y');
}

}  // namespace
}  // namespace formats
