// SPDX-License-Identifier: MIT
// .BIN files: the width from the SAUCE record or 160 without one, and cut or hostile files.
#include "formats/bin.h"

#include <gtest/gtest.h>

#include <vector>

namespace formats {
namespace {

// Code and attribute are both taken modulo 256, so the pattern repeats after 256 cells; a shift by
// any smaller number of cells changes the picture.
Picture Numbered(int width, int height) {
  Picture p;
  p.width = width;
  p.Resize(height, Cell{});
  for (std::size_t i = 0; i < p.cells.size(); ++i)
    p.cells[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
  return p;
}

TEST(Bin, CellsAndWidthSurviveAWriteAndARead) {
  for (const int width : {80, 160, 2}) {
    Picture p = Numbered(width, 30);
    // Only the narrowest picture has the flag set, so the loop sees it come back both on and off.
    p.iceColours = width == 2;
    p.sauce = Sauce{};
    p.sauce->title = "Low Tide";
    p.sauce->comments = {"dropped"};
    const std::vector<std::uint8_t> file = WriteBin(p);
    // Two bytes per cell, the end-of-file byte and the record: at width 80 that is 4800 + 1 + 128
    // = 4929. A kept comment would make the file longer.
    ASSERT_EQ(file.size(), p.cells.size() * 2 + 1 + kSauceBytes) << "no comment block";
    const ReadResult read = ReadBin(file);
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.picture.width, width);
    EXPECT_EQ(read.picture.height, 30);
    EXPECT_EQ(read.picture.cells, p.cells);
    EXPECT_EQ(read.picture.iceColours, p.iceColours);
    ASSERT_TRUE(read.picture.sauce);
    EXPECT_EQ(read.picture.sauce->dataType, kSauceBinaryText);
    // The record holds half the width in its file type, 80 for 160 columns and 1 for 2.
    EXPECT_EQ(read.picture.sauce->fileType, width / 2);
    EXPECT_EQ(read.picture.sauce->tinfo1, width);
    EXPECT_EQ(read.picture.sauce->title, "Low Tide");
  }
}

TEST(Bin, WithoutARecordRowsAre160Columns) {
  // An 80x25 screen without SAUCE reads as 12 and a half rows of 160.
  const std::vector<std::uint8_t> screen(4000, 0x41);
  const ReadResult read = ReadBin(screen);
  EXPECT_EQ(read.picture.width, 160);
  EXPECT_EQ(read.picture.height, 13);
  EXPECT_EQ(read.damage, "the last row has 80 of 160 cells");
  EXPECT_EQ(read.picture.At(79, 12), (Cell{0x41, 0x41}));
  // The 2000 cells end in the middle of row 12; the columns after that are filled with default
  // cells.
  EXPECT_EQ(read.picture.At(80, 12), Cell{});
  const ReadResult told = ReadBin(screen, 80);
  EXPECT_EQ(told.picture.height, 25);
  EXPECT_EQ(told.damage, "");
}

TEST(Bin, DamagedFilesKeepWhatTheyHold) {
  // 321 bytes are 160 cells, exactly one row, and one byte over, so the odd byte is the only thing
  // to report.
  EXPECT_EQ(ReadBin(std::vector<std::uint8_t>(321, 1)).damage,
            "the last cell has no attribute byte");
  EXPECT_EQ(ReadBin(std::vector<std::uint8_t>{}).picture.height, 0);
  // More rows than a picture may have: the first kMaxRows are read.
  const std::vector<std::uint8_t> huge(static_cast<std::size_t>(kMaxRows + 5) * 4, 9);
  const ReadResult read = ReadBin(huge, 2);
  EXPECT_EQ(read.picture.height, kMaxRows);
  EXPECT_EQ(read.damage, "more than 10000 rows; the rest is left out");
}

}  // namespace
}  // namespace formats
