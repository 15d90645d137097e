// SPDX-License-Identifier: MIT
// The built-in images, decoded and inspected at the cells the program writes over or relies on.
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "decoded_screen.h"
#include "resources/resources.h"

namespace {

// Decodes the built-in crunched screens over sentinel cells and checks which cells were written
// and what they hold. A parameterized test applies the same stream checks to four screens: length,
// complete codes, no cell below row 25 and no reserved characters. Separate tests then look at the
// regions of each screen that must stay blank, unwritten or marked. The raw images are not
// decoded; their character bytes are read directly. This helper gives arrays of different sizes
// one span type without copying, so the array must outlive the span.
template <std::size_t N>
std::span<const std::uint8_t> Bytes(const std::array<std::uint8_t, N>& a) {
  return {a.data(), a.size()};
}

bool IsReserved(std::uint8_t code) {
  return code == 198 || code == 199 || (code >= 211 && code <= 218);
}

// Every code the stream consumes, walked with the format's own lengths; false if the stream
// ends inside a run code's parameters.
bool EndsOnACompleteCode(std::span<const std::uint8_t> s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t code = s[i];
    // A blank run takes a code and a count, a character run also takes its character. For the
    // stream 'k', 25 the index goes 0, 1, 3 and passes the size of 2, so the final comparison
    // fails.
    i += code == kCrunchBlankRun ? 2 : code == kCrunchCharRun ? 3 : 1;
  }
  return i == s.size();
}

// Decoded one screen height further up, only cells that would lie past row 25 land on the
// screen, so nothing may be written.
bool WritesPastTheLastRow(std::span<const std::uint8_t> s) {
  bool any = false;
  // The shift of 4000 bytes puts cell (80, 25) at 3998 - 4000 = -2, where it is dropped, and the
  // first cell of row 26 at offset 0, where the sink sees it.
  DecodeCrunched(s.data(), -kScreenBytes, static_cast<std::uint16_t>(s.size()),
                 [&](int, std::uint8_t, std::uint8_t) { any = true; });
  return any;
}

struct Stream {
  const char* name;
  std::span<const std::uint8_t> bytes;
  // Written by hand in the table below, so a change in the size of a built-in array has to be
  // confirmed there.
  std::size_t length;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const Stream& c, std::ostream* out) { *out << c.name; }

class BuiltInStreams : public ::testing::TestWithParam<Stream> {};

TEST_P(BuiltInStreams, AreWellFormedAndUseNoReservedCodes) {
  const Stream& s = GetParam();
  EXPECT_EQ(s.bytes.size(), s.length);
  EXPECT_TRUE(EndsOnACompleteCode(s.bytes));
  EXPECT_FALSE(WritesPastTheLastRow(s.bytes));
  const DecodedTestScreen screen(s.bytes);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Unwritten cells hold the sentinel and not data of the stream, so they are left out.
      if (screen.Written(c, r)) {
        EXPECT_FALSE(IsReserved(screen.Char(c, r))) << c << "," << r;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, BuiltInStreams,
                         ::testing::Values(Stream{"MainMenu", Bytes(MainMenuScreen), 2019},
                                           Stream{"ReaderFrame", Bytes(ReaderFrameScreen), 622},
                                           Stream{"End", Bytes(EndScreen), 2016},
                                           Stream{"Help", Bytes(HelpScreen), 1780}),
                         [](const auto& p) { return std::string(p.param.name); });

// The column range includes both ends. An unwritten cell fails here, because the sentinel
// character is not a space. Foreground and blink are ignored, as they do not alter how a blank's
// background is compared.
void ExpectBlank(const DecodedTestScreen& s, int first, int last, int row, int background) {
  for (int c = first; c <= last; ++c) {
    EXPECT_EQ(s.Char(c, row), ' ') << c << "," << row;
    EXPECT_EQ(s.Bg(c, row), background) << c << "," << row;
  }
}

TEST(MainMenuScreen, LeavesRow25AndRowEndsUnwrittenAndTheListWindowBlank) {
  const DecodedTestScreen s(Bytes(MainMenuScreen));
  EXPECT_EQ(s.Width(25), 0);
  for (int r = 1; r <= 24; ++r) {
    EXPECT_GE(s.Width(r), 77) << r;
    EXPECT_LE(s.Width(r), 79) << r;
    // Width gives only the last written column, so this loop is what rules out gaps before it.
    for (int c = 1; c <= s.Width(r); ++c) ASSERT_TRUE(s.Written(c, r)) << c << "," << r;
  }
  for (int r = 4; r <= 9; ++r) ExpectBlank(s, 29, 50, r, 0);
  // The stream ends in new-line codes that carry the line start past the screen.
  EXPECT_EQ(MainMenuScreen.back(), kCrunchNewLine);
}

// Tells which cells of rows 4 to 7 may hold artwork. Spans include both ends: in row 4, column 8
// is art, column 9 is not and must be blank, and column 10 is art again.
bool IsPeekArtCell(int c, int r) {
  struct Span {
    int row, first, last;
  };
  static constexpr Span kArt[] = {{4, 3, 8},   {4, 10, 12}, {4, 20, 22}, {4, 37, 37}, {4, 55, 56},
                                  {4, 71, 73}, {5, 3, 11},  {5, 37, 37}, {5, 54, 56}, {6, 5, 11},
                                  {6, 36, 38}, {6, 55, 55}, {7, 37, 37}};
  for (const Span& s : kArt) {
    if (s.row == r && c >= s.first && c <= s.last) return true;
  }
  return false;
}

TEST(ReaderFrameScreen, CoversEveryCellAndKeepsTheReaderRegionsFree) {
  const DecodedTestScreen s(Bytes(ReaderFrameScreen));
  // 80 columns by 25 rows, so no cell of the old screen can show through.
  EXPECT_EQ(s.WrittenCount(), 2000);
  for (int r = 8; r <= 21; ++r) ExpectBlank(s, 3, 78, r, 0);
  for (int r = 4; r <= 7; ++r) {
    for (int c = 3; c <= 78; ++c) {
      if (!IsPeekArtCell(c, r)) {
        ExpectBlank(s, c, c, r, 0);
      }
    }
  }
  for (int c : {5, 10}) {
    EXPECT_EQ(s.Char(c, 3), '*');
    EXPECT_EQ(s.Attr(c, 3), 0x04);
  }
  struct Field {
    int row, first, last;
  };
  // The fields have background 4 and start two columns after their colon: 66 and 64, 12 and 10, 11
  // and 9. Moving a field in the image means changing its entry here.
  for (const Field& f : {Field{2, 66, 78}, Field{23, 12, 43}, Field{24, 11, 43}}) {
    ExpectBlank(s, f.first, f.last, f.row, 4);
    EXPECT_EQ(s.Char(f.first - 2, f.row), ':') << f.row;
  }
  EXPECT_EQ(s.Char(58, 24), '{');
  ExpectBlank(s, 59, 71, 24, 0);
  EXPECT_EQ(s.Char(72, 24), '}');
  ExpectBlank(s, 75, 77, 24, 0);
  EXPECT_EQ(s.Char(78, 24), '%');
}

TEST(EndScreen, LeavesTheLogoAndPromptCellsBlankAndMostRowEndsUnwritten) {
  const DecodedTestScreen s(Bytes(EndScreen));
  for (int r = 21; r <= 22; ++r) {
    for (int first : {44, 64}) {
      for (int c = first; c < first + 4; ++c) {
        // Either state passes, since an unwritten cell draws nothing and a space shows no
        // character.
        EXPECT_TRUE(!s.Written(c, r) || s.Char(c, r) == ' ') << c << "," << r;
      }
    }
  }
  for (int c = 49; c <= 62; ++c) EXPECT_TRUE(!s.Written(c, 21) || s.Char(c, 21) == ' ') << c;
  int shortRows = 0;
  int bottomCells = 0;
  // Each comparison adds 0 or 1. The limit of 13 is just over half of the 25 rows.
  for (int r = 1; r <= 25; ++r) shortRows += s.Width(r) < 80;
  // Rows 23 to 25 have 240 cells together, and at most half of them may be written.
  for (int r = 23; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) bottomCells += s.Written(c, r);
  }
  EXPECT_GE(shortRows, 13);
  EXPECT_LE(bottomCells, 120);
}

TEST(HelpScreen, NeverWritesColumn80AndDocumentsEveryKeyInOrder) {
  const DecodedTestScreen s(Bytes(HelpScreen));
  // Checked for each row by itself, because one full row would be enough to break the rule.
  for (int r = 1; r <= 25; ++r) EXPECT_FALSE(s.Written(80, r)) << r;
  std::string page;
  for (int r = 1; r <= 25; ++r) {
    // Unwritten cells enter the text as the sentinel. With column 80 unwritten, each row ends in
    // one, so a key name split over two rows is not found.
    for (int c = 1; c <= 80; ++c) page += static_cast<char>(s.Char(c, r));
  }
  // In reading order; 0x18 and 0x19 are the arrows of Up and Down.
  std::size_t previous = 0;
  for (std::string_view key : {"\x18", "\x19", "PgUp", "PgDn", "Enter", "Esc", "F1", "Alt+F"}) {
    const std::size_t at = page.find(key, previous);
    ASSERT_NE(at, std::string::npos) << key;
    // The next search starts behind this key, so a key that appears only earlier on the page
    // counts as missing.
    previous = at + key.size();
  }
  EXPECT_EQ(HelpScreen.back(), kCrunchNewLine);
}

TEST(RawImages, UseNoReservedCodes) {
  auto check = [](std::span<const std::uint8_t> cells, const char* name) {
    // Cells are pairs of character and attribute. The step of 2 skips attributes, whose values may
    // equal a reserved code without harm.
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      EXPECT_FALSE(IsReserved(cells[i])) << name << " cell " << i / 2;
    }
  };
  check(Bytes(IntroScreen1), "IntroScreen1");
  check(Bytes(IntroScreen2), "IntroScreen2");
  check(Bytes(FontBoxTemplate), "FontBoxTemplate");
  for (const BannerImage& b : SectionBanners) check(Bytes(b), "banner");
}

}  // namespace
