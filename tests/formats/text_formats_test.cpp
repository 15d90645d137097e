// SPDX-License-Identifier: MIT
// PCBoard (.PCB) and plain text (.ASC, .NFO, .DIZ): what each code does to the cells, what the
// PCBoard writer writes read back (an '@' before an X included), and hostile text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/ascii.h"
#include "formats/pcboard.h"

namespace formats {
namespace {

// Feeds short texts to the PCBoard and plain text readers and compares the cells that come out.
// Bytes makes the input and RowText turns a row of the result back into a string, so most
// expectations read as text. The PCBoard writer is checked by passing its output straight to the
// reader, while the plain text reader has only hand-made input. Wrong input is expected to give a
// damage message or plain characters.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string RowText(const Picture& p, int row, int columns) {
  std::string text;
  for (int x = 0; x < columns; ++x) {
    const Cell& c = p.At(x, row);
    // '~' stands for a cell nothing wrote to, which tells it from a written space; the texts given
    // to these tests hold no '~' of their own.
    text += c == kUnwrittenCell ? '~' : static_cast<char>(c.code);
  }
  return text;
}

TEST(PcBoard, ColourCodesClearAndText) {
  // Each row lists the first four columns expected and the attribute of the top left cell. In
  // "@X1Fab" the digit 1 is the background and F the foreground, giving 0x1F. The text with byte
  // 26 is split in two because "\x1acd" would be read as one long hex escape.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
    std::uint8_t firstAttribute;
  } cases[] = {
      {"grey on black at first", "ab", {"ab~~"}, 0x07},
      {"a code sets background and foreground", "@X1Fab", {"ab~~"}, 0x1F},
      {"lower-case digits too", "@x4eab", {"ab~~"}, 0x4E},
      {"bright backgrounds set bit 7", "@XC0ab", {"ab~~"}, 0xC0},
      {"an @ of no code is a character", "a@b@Xz", {"a@b@"}, 0x07},
      {"@CLS@ clears and goes home", "abc\r\ndef@CLS@z", {"z~~~"}, 0x07},
      {"CR LF, LF alone and TAB", "a\r\nb\nc\td", {"a~~~", "b~~~", "c~~~"}, 0x07},
      {"byte 26 ends the text",
       "ab\x1a"
       "cd",
       {"ab~~"},
       0x07},
  };
  for (const auto& c : cases) {
    const ReadResult read = ReadPcBoard(Bytes(c.text));
    EXPECT_EQ(read.damage, "") << c.what;
    ASSERT_EQ(read.picture.height, static_cast<int>(c.rows.size())) << c.what;
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      EXPECT_EQ(RowText(read.picture, static_cast<int>(row), 4), c.rows[row]) << c.what;
    EXPECT_EQ(read.picture.At(0, 0).attribute, c.firstAttribute) << c.what;
  }
  // The table sees only four columns; this shows that a tab after column 0 goes on to column 8.
  EXPECT_EQ(ReadPcBoard(Bytes("c\td")).picture.At(8, 0).code, 'd');
}

TEST(PcBoard, WhatItWritesReadsBack) {
  Picture p;
  p.width = 80;
  p.Resize(4, kUnwrittenCell);
  const std::string text = "@X1F and @CLS@ are codes; @ is not: @@Xq";
  // Attributes change between some neighbours and not others: the '@' and 'X' at 0 and 1 differ,
  // while those at 37 and 38 are both 0xC7, so no colour change parts them.
  for (std::size_t i = 0; i < text.size(); ++i)
    p.At(static_cast<int>(i), 0) = {static_cast<std::uint8_t>(text[i]),
                                    static_cast<std::uint8_t>(i % 3 == 0 ? 0x1E : 0xC7)};
  for (int x = 0; x < 80; ++x) p.At(x, 1) = {static_cast<std::uint8_t>(0xB0 + x % 3), 0x4F};
  p.At(79, 1) = {'@', 0x4F};  // the '@' at a row's end, 'X' first on the next
  p.At(0, 2) = {'X', 0x4F};
  p.iceColours = true;
  p.sauce = Sauce{};
  p.sauce->title = "Dial Tone";
  const ReadResult read = ReadPcBoard(WritePcBoard(p));
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.picture.height, 4) << "the record's line count keeps the blank last row";
  // Whole cells are compared, so the unwritten ones after the text must come back unwritten, not
  // as spaces.
  EXPECT_EQ(read.picture.cells, p.cells);
  EXPECT_TRUE(read.picture.iceColours);
  EXPECT_EQ(read.picture.sauce->fileType, kSaucePcBoardFile);
  EXPECT_EQ(read.picture.sauce->title, "Dial Tone");
}

TEST(PcBoard, HostileText) {
  const ReadResult down = ReadPcBoard(Bytes(std::string(kMaxRows + 3, '\n') + "x"));
  EXPECT_EQ(down.damage, "more than 10000 rows; the rest is left out");
  EXPECT_LE(down.picture.height, kMaxRows);
  EXPECT_EQ(ReadPcBoard(Bytes("ab@X1")).picture.At(2, 0).code, '@') << "a code cut off";
}

TEST(Ascii, EveryByteButTheLineControlsIsACharacter) {
  const ReadResult read =
      ReadAscii(Bytes("\x1b[1mA\x01\r\n\tZ\x1a"
                      "after"));
  EXPECT_EQ(read.damage, "");
  ASSERT_EQ(read.picture.height, 2);
  // The escape sequence is not obeyed: its four bytes, 'A' and byte 1 fill six cells, and the
  // seventh stays unwritten.
  EXPECT_EQ(RowText(read.picture, 0, 7), "\x1b[1mA\x01~");
  EXPECT_EQ(read.picture.At(8, 1), (Cell{'Z', 0x07}));
  EXPECT_EQ(read.picture.At(0, 0).attribute, 0x07);
  // A record's width and line count.
  std::vector<std::uint8_t> file = Bytes("wrap at ten columns");
  Sauce sauce;
  sauce.dataType = kSauceCharacter;
  sauce.tinfo1 = 10;
  sauce.tinfo2 = 5;
  AppendSauce(file, sauce);
  const ReadResult ten = ReadAscii(file);
  EXPECT_EQ(ten.picture.width, 10);
  EXPECT_EQ(ten.picture.height, 5);
  // Ten columns hold "wrap at te", so the second row starts at "n columns". The text fills two
  // rows; the other three come from the record's count.
  EXPECT_EQ(RowText(ten.picture, 1, 9), "n columns");
  EXPECT_EQ(ReadAscii(Bytes(std::string(kMaxRows + 1, '\n') + "x")).damage,
            "more than 10000 rows; the rest is left out");
}

}  // namespace
}  // namespace formats
