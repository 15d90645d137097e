// SPDX-License-Identifier: MIT
// XBin files: header, palette, font and both cell encodings, and files cut or lying.
#include "formats/xbin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats {
namespace {

// Builds XBin files byte by byte and checks what ReadXBin makes of them, after one test that takes
// a full picture through WriteXBin and back. Header gives the 11 bytes that start each hand-made
// file, width and height low byte first, so 1001 becomes E9 03. A test then appends the parts its
// flags announce, in file order: palette, font, cells. Nothing ties the flags to what is appended,
// which is how the cut files are made.
std::vector<std::uint8_t> Header(int width, int height, int fontHeight, std::uint8_t flags) {
  return {'X',
          'B',
          'I',
          'N',
          26,
          static_cast<std::uint8_t>(width),
          static_cast<std::uint8_t>(width >> 8),
          static_cast<std::uint8_t>(height),
          static_cast<std::uint8_t>(height >> 8),
          static_cast<std::uint8_t>(fontHeight),
          flags};
}

// Runs of every kind: repeated cells, characters, attributes, and literal stretches.
Picture Varied() {
  // Seven rows of 80 cells, each of the first four made to suit one kind of run, so that the
  // writer has a use for all of them.
  Picture p;
  p.width = 80;
  p.Resize(7, Cell{});
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 80; ++column) {
      Cell& c = p.At(column, row);
      if (row == 0) c = {0xDB, 0x4E};                                    // one cell
      if (row == 1) c = {0xB1, static_cast<std::uint8_t>(column)};       // one character
      if (row == 2) c = {static_cast<std::uint8_t>(column + 32), 0x1F};  // one attribute
      // Character and attribute both change at each column, so no two neighbours share either and
      // only a literal stretch fits.
      if (row == 3) c = {static_cast<std::uint8_t>(column * 3), static_cast<std::uint8_t>(column)};
      // Characters last three columns and attributes five, so the two kinds of run overlap:
      // columns 3 and 4 change the character under an unchanged attribute, and column 5 changes
      // the attribute under an unchanged character.
      if (row >= 4)
        c = {static_cast<std::uint8_t>(column / 3 + row), static_cast<std::uint8_t>(column / 5)};
    }
  return p;
}

TEST(XBin, PictureFontAndPaletteSurviveAWriteAndARead) {
  Picture p = Varied();
  Font font;
  font.height = 16;
  // 256 glyphs of 16 rows make 4096 bytes; the cast keeps the low byte of each product, so the
  // values vary through the whole font.
  for (int i = 0; i < 4096; ++i) font.glyphs.push_back(static_cast<std::uint8_t>(i * 13));
  p.font = font;
  Palette palette{};
  // The components stay within the 0 to 63 of the VGA palette; the last, i * 4, reaches 60.
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 63,
                                            static_cast<std::uint8_t>(i * 4)};
  p.palette = palette;
  p.iceColours = true;
  p.sauce = Sauce{};
  p.sauce->title = "Rust Age";
  const std::vector<std::uint8_t> file = WriteXBin(p);
  // Header, palette and font take 4155 bytes and the 560 cells would take 1120 uncompressed, 5275
  // in all. The SAUCE record is in the file too, so the cells have to shrink by more than its size
  // to pass.
  EXPECT_LT(file.size(), 11 + 48 + 4096 + p.cells.size() * 2) << "compressed";
  const ReadResult read = ReadXBin(file);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.picture.width, 80);
  EXPECT_EQ(read.picture.height, 7);
  EXPECT_EQ(read.picture.cells, p.cells);
  ASSERT_TRUE(read.picture.font);
  EXPECT_EQ(read.picture.font->glyphs, font.glyphs);
  EXPECT_EQ(read.picture.palette, p.palette);
  EXPECT_TRUE(read.picture.iceColours);
  ASSERT_TRUE(read.picture.sauce);
  EXPECT_EQ(read.picture.sauce->dataType, kSauceXBin);
  // The picture's record was given only a title; its type, width and height are filled in by the
  // writer.
  EXPECT_EQ(read.picture.sauce->tinfo1, 80);
  EXPECT_EQ(read.picture.sauce->tinfo2, 7);
  EXPECT_EQ(read.picture.sauce->title, "Rust Age");
}

TEST(XBin, CompressedRunsOfEachKind) {
  std::vector<std::uint8_t> file = Header(9, 1, 16, 0x04);
  // The top two bits of a run's first byte choose its kind and the low six hold the length less
  // one, so 0xC2 is three equal cells. The four runs make 2 + 2 + 2 + 3 = 9 cells, the full width.
  const std::vector<std::uint8_t> runs = {0x01, 'a', 1,   'b', 2,  // two literal cells
                                          0x41, 'c', 3,   4,       // two cells of character c
                                          0x81, 5,   'd', 'e',     // two cells of attribute 5
                                          0xC2, 'f', 6};           // three cells f in 6
  file.insert(file.end(), runs.begin(), runs.end());
  const ReadResult read = ReadXBin(file);
  EXPECT_EQ(read.damage, "");
  const std::vector<Cell> want = {{'a', 1}, {'b', 2}, {'c', 3}, {'c', 4}, {'d', 5},
                                  {'e', 5}, {'f', 6}, {'f', 6}, {'f', 6}};
  EXPECT_EQ(read.picture.cells, want);
  // The header names a font height of 16, but without the font flag no font is expected in the
  // file.
  EXPECT_FALSE(read.picture.font);
  EXPECT_FALSE(read.picture.palette);
}

TEST(XBin, UncompressedCellsAndA512GlyphFont) {
  // Flag 0x02 says a font follows and 0x10 that it has 512 glyphs, so 512 * 8 bytes stand between
  // the header and the two cells.
  std::vector<std::uint8_t> file = Header(2, 1, 8, 0x02 | 0x10);
  file.insert(file.end(), 512 * 8, 0x81);
  file.insert(file.end(), {'x', 1, 'y', 2});
  const ReadResult read = ReadXBin(file);
  EXPECT_EQ(read.damage, "");
  ASSERT_TRUE(read.picture.font);
  EXPECT_EQ(read.picture.font->height, 8);
  EXPECT_EQ(read.picture.font->Count(), 512);
  EXPECT_EQ(read.picture.cells, (std::vector<Cell>{{'x', 1}, {'y', 2}}));
}

TEST(XBin, DamagedAndHostileFiles) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::string damage;
    int height;  // rows of the picture given back
  };
  const auto with = [](std::vector<std::uint8_t> file, std::vector<std::uint8_t> more) {
    file.insert(file.end(), more.begin(), more.end());
    return file;
  };
  // A fault before the cells gives a picture of no rows; a fault among the cells keeps the rows
  // and what was read. The palette and font cases are one byte short of 48 and 4096. The five raw
  // bytes make two whole cells and half a third, hence 2 of 8. A height of 65535 is held to 10000
  // rows.
  const Case cases[] = {
      {"empty", {}, "not an XBin file (no \"XBIN\" header)", 0},
      {"cut header", {'X', 'B', 'I', 'N', 26, 80}, "not an XBin file (no \"XBIN\" header)", 0},
      {"too wide", Header(1001, 1, 16, 0), "the width 1001 is more than 1000 columns", 0},
      {"cut palette", with(Header(1, 1, 16, 0x01), std::vector<std::uint8_t>(47, 1)),
       "the file ends inside the palette", 0},
      {"cut font", with(Header(1, 1, 16, 0x02), std::vector<std::uint8_t>(4095, 1)),
       "the file ends inside the font", 0},
      {"font height 0", with(Header(1, 1, 0, 0x02), std::vector<std::uint8_t>(64, 1)),
       "the font height 0 is not 1 to 32", 0},
      {"font height 33", Header(1, 1, 33, 0x02), "the font height 33 is not 1 to 32", 0},
      {"cut raw cells", with(Header(4, 2, 16, 0), {'a', 1, 'b', 2, 'c'}),
       "the image ends after 2 of 8 cells", 2},
      {"run cut short", with(Header(4, 1, 16, 0x04), {0x03, 'a', 1, 'b'}),
       "the image ends after 1 of 4 cells", 1},
      {"run without its cell", with(Header(4, 1, 16, 0x04), {0xC3, 'a'}),
       "the image ends after 0 of 4 cells", 1},
      {"65535 rows", Header(1, 65535, 16, 0), "the image ends after 0 of 10000 cells", 10000},
  };
  for (const Case& c : cases) {
    const ReadResult read = ReadXBin(c.file);
    EXPECT_EQ(read.damage, c.damage) << c.what;
    EXPECT_EQ(read.picture.height, c.height) << c.what;
    // Holds for damaged files as well, so code that walks a picture by its width and height stays
    // inside the cells.
    EXPECT_EQ(read.picture.cells.size(), static_cast<std::size_t>(read.picture.width) *
                                             static_cast<std::size_t>(read.picture.height))
        << c.what;
  }
  // A run longer than the picture stops at its last cell.
  const ReadResult read = ReadXBin(with(Header(2, 1, 16, 0x04), {0xFF, 'z', 9}));
  // 0xFF asks for 64 equal cells where the picture has two; the surplus is dropped and not
  // reported as damage.
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.picture.cells, (std::vector<Cell>{{'z', 9}, {'z', 9}}));
}

}  // namespace
}  // namespace formats
