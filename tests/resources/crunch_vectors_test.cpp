// SPDX-License-Identifier: MIT
// Real crunched streams from published programs (see vectors/README.txt), checked at the
// spot values their own code relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decoded_screen.h"

namespace {

// Loads crunched streams stored as hex text, decodes them over sentinel cells and compares chosen
// characters, attributes and row widths. Each test first checks the number of bytes, so a missing
// or cut file stops it before any cell is compared. The loader reads byte values separated by
// white space and returns an empty vector when the file can't be opened, after recording a
// failure.
std::vector<std::uint8_t> ReadHex(const std::string& name) {
  std::ifstream in(std::string(KORVAN_CRUNCH_VECTORS) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::uint8_t> bytes;
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

struct Spot {
  int column, row;
  std::uint8_t character, attribute;
};

// The message gives the position, since one call covers several cells and the loop goes on after a
// mismatch.
void ExpectSpots(const DecodedTestScreen& s, std::initializer_list<Spot> spots) {
  for (const Spot& p : spots) {
    EXPECT_EQ(s.Char(p.column, p.row), p.character) << "(" << p.column << "," << p.row << ")";
    EXPECT_EQ(s.Attr(p.column, p.row), p.attribute) << "(" << p.column << "," << p.row << ")";
  }
}

TEST(CrunchVectors, SetupScreenBoxInteriorMatchesItsClearedWindow) {
  const auto stream = ReadHex("Malvineous_xargon__src_include_cfg_win.h.hex");
  ASSERT_EQ(stream.size(), 582u);
  const DecodedTestScreen s(stream);
  EXPECT_EQ(s.Width(1), 0);  // only sets the attribute, then a new line
  // Columns 11 and 69 hold the box sides and 12 and 68 the cells just inside them. Testing at rows
  // 14 and 22 covers two opposite corners, so a run that is one cell too long or short shows up.
  ExpectSpots(s, {{11, 14, 0xB3, 0x06},
                  {69, 22, 0xB3, 0x06},
                  {12, 14, 0x20, 0x06},
                  {68, 22, 0x20, 0x06},
                  {9, 12, 0xC9, 0x0E},
                  {11, 13, 0xDA, 0x06}});
  // Rows within a group are all the same width under the n + 1 count rule.
  for (int r = 13; r <= 23; ++r) EXPECT_EQ(s.Width(r), s.Width(12)) << r;
}

TEST(CrunchVectors, StartScreenFillsEveryRowAndFramesItsWindow) {
  const auto stream = ReadHex("Malvineous_kiloblaster__src_include_begin.h.hex");
  ASSERT_EQ(stream.size(), 1311u);
  const DecodedTestScreen s(stream);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.Width(r), 80) << r;
  // Width reports only the last written column, so the total is needed to prove that no row has a
  // gap.
  EXPECT_EQ(s.WrittenCount(), 2000);
  // Columns 8 and 73 are frame cells, 9 and 72 the blanks next to them inside.
  ExpectSpots(s, {{8, 7, 0xDB, 0x09},
                  {9, 7, 0x20, 0x09},
                  {72, 16, 0x20, 0x09},
                  {73, 16, 0xDB, 0x01},
                  {1, 1, 0xB0, 0x08},
                  {10, 25, 'A', 0x0D}});
}

TEST(CrunchVectors, MenuBackdropRowByRow) {
  const auto stream = ReadHex("FIDOSOFT_mysticbbs__mdl_mdltest2.pas.TESTMAIN.hex");
  ASSERT_EQ(stream.size(), 128u);
  const DecodedTestScreen s(stream);
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(s.Char(c, 1), 0xDC);
    // The last cell of row 1 and the first of row 3 have their own attribute, which checks that a
    // colour change takes effect at the exact cell where a run ends or begins.
    EXPECT_EQ(s.Attr(c, 1), c == 80 ? 0x07 : 0x0F);
    EXPECT_EQ(s.Char(c, 3), 0xDF);
    EXPECT_EQ(s.Attr(c, 3), c == 1 ? 0x07 : 0x08);
    for (int r = 4; r <= 23; ++r) {
      ASSERT_EQ(s.Char(c, r), 0xB0);
      ASSERT_EQ(s.Attr(c, r), 0x08);
    }
  }
  ExpectSpots(s, {{1, 2, 0xDB, 0x0F},
                  {2, 2, 0x20, 0x7F},
                  {79, 2, 0x20, 0x7F},
                  {80, 2, 0xDB, 0x08},
                  {79, 24, 0xF9, 0x08},
                  {1, 25, ':', 0x0F},
                  {2, 25, ':', 0x07},
                  {3, 25, ':', 0x08}});
  // Row 24 stops at column 79 and row 25 still starts in column 1, so a new line has to skip the
  // last cell instead of filling it.
  EXPECT_FALSE(s.Written(80, 24));
  EXPECT_EQ(s.Width(25), 3);
}

}  // namespace
