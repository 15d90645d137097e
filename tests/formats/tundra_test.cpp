// SPDX-License-Identifier: MIT
// TundraDraw (.TND): its 24-bit colours as the 16 text colours (the standard numbers for the
// standard colours, the file's own in the palette otherwise, the nearest past 16), jumps, what
// its writer writes read back in the same colours, and hostile files.
#include "formats/tundra.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "formats/standard_look.h"
#include "platform/dac.h"

namespace formats {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

std::vector<std::uint8_t> Header() { return {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'}; }

// The command giving both colours, then the character.
void Both(std::vector<std::uint8_t>& f, std::uint8_t code, Rgb fg, Rgb bg) {
  f.insert(f.end(), {6, code, 0, fg[0], fg[1], fg[2], 0, bg[0], bg[1], bg[2]});
}

Rgb Standard(int colour) {
  const auto dac = StandardPalette()[static_cast<std::size_t>(colour)];
  return {pc::DacTo8Bit(dac[0]), pc::DacTo8Bit(dac[1]), pc::DacTo8Bit(dac[2])};
}

// The colour a cell shows: its number through the picture's palette.
Rgb Shown(const Picture& p, int colour) {
  const auto dac = p.palette.value_or(StandardPalette())[static_cast<std::size_t>(colour)];
  return {pc::DacTo8Bit(dac[0]), pc::DacTo8Bit(dac[1]), pc::DacTo8Bit(dac[2])};
}

TEST(Tundra, StandardColoursKeepTheirNumbersAndOthersTakeTheFreeOnes) {
  std::vector<std::uint8_t> f = Header();
  f.push_back('a');  // before any colour: grey on black
  Both(f, 'b', Standard(14), Standard(1));
  f.push_back('c');
  const Rgb orange = {pc::DacTo8Bit(63), pc::DacTo8Bit(32), 0};
  f.insert(f.end(), {2, 'd', 0, orange[0], orange[1], orange[2]});
  f.insert(f.end(), {4, 2, 0, 0, 0, 0});                // code 2 as a character, after a command
  f.insert(f.end(), {1, 0, 0, 0, 3, 0, 0, 0, 5, 'e'});  // a jump to row 4, column 6
  const ReadResult read = ReadTundra(f);
  EXPECT_EQ(read.damage, "");
  const Picture& p = read.picture;
  ASSERT_EQ(p.height, 4);
  EXPECT_TRUE(p.iceColours);
  EXPECT_EQ(p.At(0, 0), (Cell{'a', 0x07}));
  EXPECT_EQ(p.At(1, 0), (Cell{'b', 0x1E}));
  EXPECT_EQ(p.At(2, 0), (Cell{'c', 0x1E}));
  // Orange takes a number no standard colour of the file uses, in the file's own palette.
  ASSERT_TRUE(p.palette);
  const int orangeNumber = p.At(3, 0).attribute & 15;
  EXPECT_EQ(Shown(p, orangeNumber), orange);
  for (int used : {0, 1, 7, 14}) EXPECT_NE(orangeNumber, used);
  EXPECT_EQ(p.At(3, 0).attribute >> 4, 1);
  EXPECT_EQ(p.At(4, 0).code, 2);
  EXPECT_EQ(Shown(p, p.At(4, 0).attribute & 15), orange);
  EXPECT_EQ(p.At(4, 0).attribute >> 4, 0);
  EXPECT_EQ(p.At(5, 3).code, 'e');
  EXPECT_EQ(p.At(0, 1), kUnwrittenCell);
}

TEST(Tundra, MoreThanSixteenColoursShowInTheNearest) {
  std::vector<std::uint8_t> f = Header();
  for (int i = 0; i < 40; ++i)
    Both(f, 'x', {static_cast<std::uint8_t>(i * 6), 0, 0},
         {0, static_cast<std::uint8_t>(i * 6), 0});
  const ReadResult read = ReadTundra(f);
  EXPECT_EQ(read.damage, "its 79 colours are shown in the nearest of 16");
  ASSERT_EQ(read.picture.height, 1);
  for (int i = 0; i < 40; ++i) {
    const Rgb shown = Shown(read.picture, read.picture.At(i, 0).attribute & 15);
    EXPECT_LE(std::abs(shown[0] - i * 6), 60) << i;
  }
}

TEST(Tundra, WhatItWritesReadsBackInTheSameColours) {
  Picture p;
  p.width = 80;
  p.Resize(3, Cell{});
  for (int i = 0; i < 240; ++i)
    p.cells[static_cast<std::size_t>(i)] = {
        static_cast<std::uint8_t>(i % 7 == 0 ? 4 : 'A' + i % 26),
        static_cast<std::uint8_t>(i * 37)};
  Palette palette = StandardPalette();
  palette[5] = {63, 32, 0};
  p.palette = palette;
  p.sauce = Sauce{};
  p.sauce->author = "Loop";
  const ReadResult read = ReadTundra(WriteTundra(p));
  EXPECT_EQ(read.damage, "");
  ASSERT_EQ(read.picture.height, 3);
  for (int i = 0; i < 240; ++i) {
    const Cell& was = p.cells[static_cast<std::size_t>(i)];
    const Cell& now = read.picture.cells[static_cast<std::size_t>(i)];
    EXPECT_EQ(now.code, was.code) << i;
    EXPECT_EQ(Shown(read.picture, now.attribute & 15), Shown(p, was.attribute & 15)) << i;
    EXPECT_EQ(Shown(read.picture, now.attribute >> 4), Shown(p, was.attribute >> 4)) << i;
  }
  EXPECT_EQ(read.picture.sauce->fileType, kSauceTundraFile);
}

TEST(Tundra, HostileFiles) {
  EXPECT_EQ(ReadTundra(std::vector<std::uint8_t>{24, 'T', 'U'}).damage,
            "not a TundraDraw file (no \"TUNDRA24\" header)");
  std::vector<std::uint8_t> far = Header();
  far.insert(far.end(), {'a', 1, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 'b'});
  EXPECT_EQ(ReadTundra(far).damage, "a jump to column 1, row 2147483648 is outside the picture");
  EXPECT_EQ(ReadTundra(far).picture.height, 1);
  std::vector<std::uint8_t> cut = Header();
  cut.insert(cut.end(), {'a', 6, 'b', 0, 1, 2});
  EXPECT_EQ(ReadTundra(cut).damage, "the file ends inside a colour");
  std::vector<std::uint8_t> cutJump = Header();
  cutJump.insert(cutJump.end(), {1, 0, 0});
  EXPECT_EQ(ReadTundra(cutJump).damage, "the file ends inside a jump");
}

}  // namespace
}  // namespace formats
