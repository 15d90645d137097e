// SPDX-License-Identifier: MIT
// Artworx (.ADF) and iCE Draw (.IDF): the palette where each keeps its 16 colours, the font,
// the cells (iCE Draw's runs too), what their writers write read back, and files cut short,
// lying about their size or not of the format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/artworx.h"
#include "formats/ice_draw.h"
#include "formats/standard_look.h"

namespace formats {
namespace {

// Builds pictures, a font and a palette from simple arithmetic, writes them with the Artworx and
// iCE Draw writers and compares what the readers return. Other tests assemble files byte by byte,
// so that offsets and byte order are pinned without the writers' help. Cell values come from the
// index and wrap at 256, which makes a shifted or swapped cell show up. From three rows on, fixed
// runs replace parts of rows 1 and 2; shorter pictures keep the plain pattern.
Picture Varied(int width, int height) {
  Picture p;
  p.width = width;
  p.Resize(height, Cell{});
  for (int i = 0; i < width * height; ++i)
    p.cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 7 + i / 13),
                                            static_cast<std::uint8_t>(i * 5 + 3)};
  // Runs for iCE Draw: a long one, one just too short to compress, and the run code itself.
  for (int x = 0; x < width && height > 2; ++x) p.At(x, 1) = {0xB1, 0x4E};
  // Three cells take 6 bytes as they are, the same as one run: a two-byte marker, a two-byte count
  // and one cell.
  for (int x = 0; x < 3 && height > 2; ++x) p.At(x, 2) = {0xDB, 0x1F};
  // The bytes 1, 0 open a run, so the writer cannot store this cell as it is; it has to travel as
  // the content of a run.
  if (height > 2) p.At(5, 2) = {1, 0};
  return p;
}

Font Checkers() {
  Font font;
  for (int i = 0; i < 4096; ++i) font.glyphs.push_back(static_cast<std::uint8_t>(i * 29 + 1));
  return font;
}

// Red falls from 63 to 48 and blue rises from 0 to 45, so no two entries are alike and every value
// fits VGA's 6 bits.
Palette Odd() {
  Palette palette{};
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(63 - i), 17,
                                            static_cast<std::uint8_t>(i * 3)};
  return palette;
}

TEST(Artworx, PaletteFontAndCellsAreWhereTheFormatPutsThem) {
  std::vector<std::uint8_t> file(kArtworxHeaderBytes, 0);
  file[0] = 1;
  // Text colour 6 shows EGA entry 20, colour 8 entry 56.
  file[1 + 20 * 3] = 40;
  // The palette starts at byte 1 with 64 entries of 3 bytes; entry 56 is at 1 + 168 = 169, and its
  // blue at 171.
  file[1 + 56 * 3 + 2] = 63;
  file[1 + 192 + 65 * 16 + 3] = 0x7E;  // glyph 'A', line 3
  file.insert(file.end(), {'A', 0x86, 'B', 0xF0});
  const ReadResult read = ReadArtworx(file);
  EXPECT_EQ(read.damage, "the last row has 2 of 80 cells");
  ASSERT_EQ(read.picture.height, 1);
  EXPECT_EQ(read.picture.width, 80);
  EXPECT_TRUE(read.picture.iceColours);
  EXPECT_EQ(read.picture.At(0, 0), (Cell{'A', 0x86}));
  EXPECT_EQ(read.picture.At(1, 0), (Cell{'B', 0xF0}));
  EXPECT_EQ(read.picture.At(2, 0), Cell{});
  ASSERT_TRUE(read.picture.palette);
  EXPECT_EQ((*read.picture.palette)[6], (std::array<std::uint8_t, 3>{40, 0, 0}));
  EXPECT_EQ((*read.picture.palette)[8], (std::array<std::uint8_t, 3>{0, 0, 63}));
  ASSERT_TRUE(read.picture.font);
  EXPECT_EQ(read.picture.font->glyphs[65 * 16 + 3], 0x7E);
}

TEST(Artworx, WhatItWritesReadsBack) {
  Picture p = Varied(80, 9);
  p.font = Checkers();
  p.palette = Odd();
  p.sauce = Sauce{};
  p.sauce->title = "Basalt";
  p.sauce->comments = {"left out"};
  const ReadResult read = ReadArtworx(WriteArtworx(p));
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.picture.cells, p.cells);
  EXPECT_EQ(read.picture.font->glyphs, p.font->glyphs);
  EXPECT_EQ(read.picture.palette, p.palette);
  ASSERT_TRUE(read.picture.sauce);
  EXPECT_EQ(read.picture.sauce->title, "Basalt");
  EXPECT_TRUE(read.picture.sauce->comments.empty());

  // Without font and palette: the system font and the standard colours; other widths become 80.
  const ReadResult plain = ReadArtworx(WriteArtworx(Varied(100, 2)));
  EXPECT_EQ(plain.picture.font->glyphs, SystemFont().glyphs);
  EXPECT_EQ(plain.picture.palette, StandardPalette());
  EXPECT_EQ(plain.picture.width, 80);
  // Rows are cut, not reflowed: the cell comes from index 179 of the wide picture, where taking
  // the cells one after another would give index 159.
  EXPECT_EQ(plain.picture.At(79, 1), Varied(100, 2).At(79, 1));
}

TEST(Artworx, ShortAndOddFiles) {
  EXPECT_EQ(ReadArtworx(std::vector<std::uint8_t>(100, 1)).damage,
            "not an Artworx file: 100 bytes, less than its 4289-byte header");
  EXPECT_EQ(ReadArtworx(std::vector<std::uint8_t>(100, 1)).picture.height, 0);
  // 160 bytes fill one row of 80 cells, and the odd byte starts a second, which is why the height
  // below is 2.
  std::vector<std::uint8_t> odd(kArtworxHeaderBytes + 161, 7);
  EXPECT_EQ(ReadArtworx(odd).damage, "the last cell has no attribute byte");
  EXPECT_EQ(ReadArtworx(odd).picture.height, 2);
}

TEST(IceDraw, RunsAndCellsFromTheLeftColumnOfTheSavedArea) {
  // After the four signature bytes come left 2, top 0, right 5 and bottom 1, each low byte first.
  std::vector<std::uint8_t> file = {4, '1', '.', '4', 2, 0, 0, 0, 5, 0, 1, 0};
  file.insert(file.end(), {'a', 0x07, 1, 0, 5, 0, 'b', 0x1E, 'c', 0x0F});
  file.resize(file.size() + 4096 + 48, 9);
  const ReadResult read = ReadIceDraw(file);
  // The seven cells leave the second row one short of four, which is no damage here, unlike in an
  // Artworx file.
  EXPECT_EQ(read.damage, "");
  ASSERT_EQ(read.picture.width, 6);  // right column 5
  ASSERT_EQ(read.picture.height, 2);
  // Rows hold columns 2-5: a, then the run of five b wraps, then c.
  EXPECT_EQ(read.picture.At(0, 0), Cell{});
  EXPECT_EQ(read.picture.At(2, 0), (Cell{'a', 0x07}));
  for (int x : {3, 4, 5}) EXPECT_EQ(read.picture.At(x, 0), (Cell{'b', 0x1E}));
  EXPECT_EQ(read.picture.At(2, 1), (Cell{'b', 0x1E}));
  EXPECT_EQ(read.picture.At(3, 1), (Cell{'b', 0x1E}));
  EXPECT_EQ(read.picture.At(4, 1), (Cell{'c', 0x0F}));
  EXPECT_TRUE(read.picture.iceColours);
  EXPECT_EQ((*read.picture.palette)[0][0], 9);
}

TEST(IceDraw, WhatItWritesReadsBackCompressed) {
  Picture p = Varied(80, 12);
  p.font = Checkers();
  p.palette = Odd();
  const std::vector<std::uint8_t> file = WriteIceDraw(p);
  // Stored plainly, row 1 takes 160 bytes; as one run it takes 6. The 128 leaves room for a SAUCE
  // record.
  EXPECT_LT(file.size(), 12 + p.cells.size() * 2 + 4096 + 48 + 128) << "the long run compressed";
  const ReadResult read = ReadIceDraw(file);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.picture.width, 80);
  EXPECT_EQ(read.picture.cells, p.cells);
  EXPECT_EQ(read.picture.font->glyphs, p.font->glyphs);
  EXPECT_EQ(read.picture.palette, p.palette);
}

TEST(IceDraw, HostileFiles) {
  // The area starts at column 0 and row 0; right is split low byte first, so 1000 becomes 0xE8,
  // 0x03.
  const auto file = [](std::vector<std::uint8_t> cells, int right) {
    std::vector<std::uint8_t> f = {4,
                                   '1',
                                   '.',
                                   '4',
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(right),
                                   static_cast<std::uint8_t>(right >> 8),
                                   0,
                                   0};
    for (const std::uint8_t b : cells) f.push_back(b);
    f.resize(f.size() + 4096 + 48, 0);
    return f;
  };
  EXPECT_EQ(ReadIceDraw(std::vector<std::uint8_t>(5000, 0)).damage,
            "not an iCE Draw file (no \"1.4\" header, font and palette)");
  EXPECT_EQ(ReadIceDraw(file({}, 1000)).damage,
            "the screen area's columns 0-1000 are not within 0-999");
  EXPECT_EQ(ReadIceDraw(file({'a', 7, 1, 0, 9}, 79)).damage, "the cells end inside a run");
  EXPECT_EQ(ReadIceDraw(file({'a', 7, 'b'}, 79)).damage, "the last cell has no attribute byte");
  // Runs of 65535 cells, 2 to a row, reach the row limit and stop there.
  std::vector<std::uint8_t> runs;
  // The first run alone would fill 32767 rows and one cell, so the limit is met inside a run, not
  // between two.
  for (int i = 0; i < 4; ++i) runs.insert(runs.end(), {1, 0, 0xFF, 0xFF, 'x', 7});
  const ReadResult many = ReadIceDraw(file(runs, 1));
  EXPECT_EQ(many.damage, "more than 10000 rows; the rest is left out");
  EXPECT_EQ(many.picture.height, kMaxRows);
}

}  // namespace
}  // namespace formats
