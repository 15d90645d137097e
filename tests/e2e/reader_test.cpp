// SPDX-License-Identifier: MIT
// The article reader: header fields, the first page, peek rows, page keys, the gliding gauge
// and the pulsing markers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e_support.h"
#include "resources/resources.h"

namespace {

using e2e::Dump;

// The pack is read once, on the first call, and lives until the program ends, so callers may hold
// references to the article and its lines. An empty pack makes at(0) throw.
const e2e::PackArticle& FirstEditorial() {
  static const auto pack = e2e::ReadPack(std::filesystem::path(KORVAN_DATA_DIR) / "KOR_EDIT.PAK");
  return pack.at(0);
}

// Resizing both fills and cuts: a short line gets trailing blanks, a longer one loses what lies
// past 76 characters, the width of columns 3 to 78.
std::string Padded(std::string s, std::size_t width = 76) {
  s.resize(width, ' ');
  return s;
}

// Columns of peek rows 4-7 that belong to the frame's art.
bool IsArtCell(int row, int c) {
  // Callers pass rows 4 to 7 only, so the default case stands for row 7, where the art takes just
  // column 37.
  switch (row) {
    case 4:
      return (c >= 3 && c <= 8) || (c >= 10 && c <= 12) || (c >= 20 && c <= 22) || c == 37 ||
             c == 55 || c == 56 || (c >= 71 && c <= 73);
    case 5:
      return (c >= 3 && c <= 11) || c == 37 || (c >= 54 && c <= 56);
    case 6:
      return (c >= 5 && c <= 11) || (c >= 36 && c <= 38) || c == 55;
    default:
      return c == 37;
  }
}

// Rows 8-21 show lines top to top + 13 in colour 2.
void ExpectWindowFrom(const Dump& d, int top, const std::string& moment) {
  SCOPED_TRACE(moment);
  const auto& lines = FirstEditorial().lines;
  for (int row = 8; row <= 21; ++row) {
    const int k = top + row - 8;
    EXPECT_EQ(d.Chars(row, 3, 78), Padded(lines.at(static_cast<std::size_t>(k - 1))))
        << "row " << row;
    // Only cells holding a character have their colour checked; the attribute of a blank is left
    // open.
    for (int c = 3; c <= 78; ++c)
      if (d.Char(c, row) != ' ') {
        EXPECT_EQ(d.Attr(c, row), 0x02) << "row " << row << " column " << c;
      }
  }
}

// Peek row `row` shows `line` (empty: blank) in colour 2 on 0, the art cells as on `frame`.
void ExpectPeekRow(const Dump& d, const Dump& frame, int row, const std::string& line) {
  // An empty line pads to 76 blanks, so the same loop also proves that a row without a line shows
  // no text between its art cells.
  const std::string padded = Padded(line);
  for (int c = 3; c <= 78; ++c) {
    if (IsArtCell(row, c)) {
      EXPECT_EQ(d.Char(c, row), frame.Char(c, row)) << "art cell " << c << "," << row;
      EXPECT_EQ(d.Attr(c, row), frame.Attr(c, row)) << "art cell " << c << "," << row;
    } else {
      // Column 3 takes the first character. The cast keeps codes above 127 from comparing as
      // negative numbers where char is signed.
      EXPECT_EQ(d.Char(c, row), static_cast<std::uint8_t>(padded[static_cast<std::size_t>(c - 3)]))
          << "cell " << c << "," << row;
      EXPECT_EQ(d.Attr(c, row), 0x02) << "cell " << c << "," << row;
    }
  }
}

// The gauge on row 24 showing p: bar cells, the partial cell's glyph and the number.
void ExpectGauge(const Dump& d, int p, const std::string& moment) {
  SCOPED_TRACE(moment + ", gauge at " + std::to_string(p));
  // Each of the 13 cells stands for 8 points. At 23, two cells are full and the third is partial
  // with pattern 7; at 100, twelve are full and the thirteenth has pattern 4. A multiple of 8
  // still has a partial cell, with pattern 0.
  const int full = p / 8;
  for (int i = 1; i <= 13; ++i) {
    const int c = 58 + i;
    const int expected = i <= full ? 198 : i == full + 1 ? 199 : ' ';
    EXPECT_EQ(d.Char(c, 24), expected) << "column " << c;
    EXPECT_EQ(d.Attr(c, 24), 0x0A) << "column " << c;
  }
  // Code 199 is one glyph redrawn to suit the percentage, so the dump's font has to be compared as
  // well as the character cells.
  GlyphBitmap partial;
  for (int line : {4, 6, 7, 9})
    partial.lines[static_cast<std::size_t>(line)] =
        GaugeRowPatterns[static_cast<std::size_t>(p % 8)];
  EXPECT_EQ(d.Glyph(199), partial);
  EXPECT_EQ(d.Glyph(198), GaugeFullGlyph);
  char number[8];
  std::snprintf(number, sizeof number, "%3d", p);
  EXPECT_EQ(d.Chars(24, 75, 77), number);
}

// The number the gauge shows now.
int ShownPercentage(const Dump& d) { return std::stoi(d.Chars(24, 75, 77)); }

// Starts from the main menu: the first Enter opens the section menu, the second its first article.
// Both rely on the highlights still being where the menus put them.
const char* const kOpenFirstEditorial = "key Enter\nidle\nkey Enter\nidle\n";

// The dump "leaving" comes 100 ms after Esc without an idle, because the asterisks must still be
// on screen when their colour is checked. The keys after it let the program end by itself, as exit
// code 0 demands.
TEST(Reader, FirstPageShowsHeaderFieldsLinesGaugeAndRunningMarkers) {
  const auto run = e2e::Run(std::string(e2e::kToMainMenu) + kOpenFirstEditorial +
                            "dump page\n"
                            "key Esc\nwait 100\ndump leaving\n"
                            "idle\nkey Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n");
  ASSERT_EQ(run.exitCode, 0);
  const auto& a = FirstEditorial();
  const Dump& page = run["page"];
  struct Field {
    int column, row, width;
    const std::string& text;
  };
  for (const Field& f :
       {Field{66, 2, 13, a.date}, Field{11, 24, 33, a.title}, Field{12, 23, 32, a.author}}) {
    // A text longer than its field is expected cut to the field's width; for a shorter one, only
    // the cells it fills are checked.
    const std::string shown = f.text.substr(0, static_cast<std::size_t>(f.width));
    EXPECT_EQ(page.Chars(f.row, f.column, f.column + static_cast<int>(shown.size()) - 1), shown);
    for (int c = f.column; c < f.column + static_cast<int>(shown.size()); ++c)
      EXPECT_EQ(page.Attr(c, f.row), 0x43);
  }
  ExpectWindowFrom(page, 1, "first page");
  // The gauge gives the last visible line as a share of all lines, rounded down: with 75 lines,
  // 1400 / 75 gives 18.
  ExpectGauge(page, 14 * 100 / static_cast<int>(a.lines.size()), "first page");
  for (int c : {5, 10}) {
    EXPECT_EQ(page.Char(c, 3), '*');
    EXPECT_EQ(page.Attr(c, 3), 0x01) << "marker in colour 1 while the reader runs";
    EXPECT_EQ(run["leaving"].Char(c, 3), '*');
    EXPECT_EQ(run["leaving"].Attr(c, 3), 0x04) << "marker back in colour 4 once it ends";
  }
  EXPECT_EQ(page.heap.at(15400), 1u) << "the article's text block";
  EXPECT_EQ(page.heap.at(4000), 1u) << "the section menu's screen";
}

// Row 7 holds the line just above the window and row 4 the fourth above it, so a peek row shows
// index top + row - 9. "page" serves as the frame because its peek rows hold nothing but art.
TEST(Reader, PeekRowsShowTheLinesScrolledOutAbove) {
  const auto run = e2e::Run(std::string(e2e::kToMainMenu) + kOpenFirstEditorial +
                            "dump page\n"
                            "key Down\nidle\ndump down-1\n"
                            "key Down Down Down Down\nidle\ndump down-5\n"
                            "key Up\nidle\ndump up-1\n"
                            "key Esc\nidle\nkey Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n");
  ASSERT_EQ(run.exitCode, 0);
  const auto& lines = FirstEditorial().lines;
  const Dump& page = run["page"];
  for (int row = 4; row <= 7; ++row)
    for (int c = 3; c <= 78; ++c)
      if (!IsArtCell(row, c)) {
        EXPECT_EQ(page.Char(c, row), ' ') << "first page, peek cell " << c << "," << row;
      }

  const Dump& one = run["down-1"];
  ExpectWindowFrom(one, 2, "one Down");
  ExpectPeekRow(one, page, 7, lines[0]);
  for (int row = 4; row <= 6; ++row) ExpectPeekRow(one, page, row, "");

  const Dump& five = run["down-5"];
  ExpectWindowFrom(five, 6, "five Downs");
  for (int row = 4; row <= 7; ++row)
    ExpectPeekRow(five, page, row, lines[static_cast<std::size_t>(row - 3)]);

  const Dump& back = run["up-1"];
  ExpectWindowFrom(back, 5, "five Downs and an Up");
  for (int row = 4; row <= 7; ++row)
    ExpectPeekRow(back, page, row, lines[static_cast<std::size_t>(row - 4)]);
  // Rows outside the window and the peek rows never move.
  for (int row : {1, 2, 3, 22, 23, 25})
    EXPECT_EQ(five.RowBytes(row), page.RowBytes(row)) << "row " << row;
}

TEST(Reader, PageKeysMoveFourteenLinesAndStopAtTheEnds) {
  const int count = static_cast<int>(FirstEditorial().lines.size());
  ASSERT_GT(count, 60) << "the article must be long enough for five pages";
  // The top line that puts the last line on row 21, the window's fourteenth row.
  const int lowest = count - 13;
  const auto run = e2e::Run(std::string(e2e::kToMainMenu) + kOpenFirstEditorial +
                            "key PgUp\nidle\nkey Up\nidle\ndump at-top\n"
                            "key PgDn\nidle\ndump pgdn-1\n"
                            "key Up Up Up Up Up Up\nidle\ndump top-9\n"
                            "key PgUp\nidle\ndump pgup-from-9\n"
                            "key PgDn PgDn PgDn PgDn\nidle\ndump pgdn-4\n"
                            "key PgDn\nidle\ndump pgdn-5\n"
                            "key PgDn Down\nidle\ndump at-bottom\n"
                            "key PgUp\nidle\ndump pgup-from-bottom\n"
                            "key Esc\nidle\nkey Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n");
  ASSERT_EQ(run.exitCode, 0);
  ExpectWindowFrom(run["at-top"], 1, "Up and PgUp on the first page");
  ExpectWindowFrom(run["pgdn-1"], 15, "PgDn from the top");
  // Six Ups from 15 give 9, a top line less than a page from the start, so the next PgUp has to
  // stop at 1 instead of going to -5.
  ExpectWindowFrom(run["top-9"], 9, "six Ups");
  ExpectWindowFrom(run["pgup-from-9"], 1, "PgUp from top line 9 moves 8");
  ExpectWindowFrom(run["pgdn-4"], 57, "four PgDns");
  // A full page from 57 would give 71; the window stops earlier, at the top line that still fills
  // all its rows.
  ExpectWindowFrom(run["pgdn-5"], lowest, "a PgDn that reaches the last line");
  ExpectWindowFrom(run["at-bottom"], lowest, "PgDn and Down at the last page");
  // PgUp counts from where the window stands, not from the pages passed on the way down: with 75
  // lines it goes from 62 to 48, not back to 57.
  ExpectWindowFrom(run["pgup-from-bottom"], lowest - 14, "PgUp from the last page");
}

TEST(Reader, GaugeGlidesOnePointEveryFiveFramesToTheTarget) {
  const int count = static_cast<int>(FirstEditorial().lines.size());
  const auto run = e2e::Run(std::string(e2e::kToMainMenu) + kOpenFirstEditorial +
                            "dump page\n"
                            "key PgDn\nidle\nwait 250\ndump gliding\n"
                            "wait 2000\ndump settled\n"
                            "key PgDn PgDn PgDn PgDn\nidle\nwait 8000\ndump bottom\n"
                            "key Up\nidle\nwait 2000\ndump one-up\n"
                            "key Esc\nidle\nkey Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n");
  ASSERT_EQ(run.exitCode, 0);
  const int first = 14 * 100 / count;
  const int second = 28 * 100 / count;
  // No wait comes before this dump, so the gauge must open at its value rather than glide up from
  // 0.
  ExpectGauge(run["page"], first, "first page");
  // 250 ms are 17 or 18 frames at 70 Hz: three points, or four when the five-frame count was
  // nearly through as PgDn came.
  const int gliding = ShownPercentage(run["gliding"]);
  EXPECT_GE(gliding, first + 3);
  EXPECT_LE(gliding, first + 4);
  // Passing the number just read checks that bar, partial glyph and number agree in mid-glide,
  // whichever of the two allowed values was caught.
  ExpectGauge(run["gliding"], gliding, "gliding");
  ExpectGauge(run["settled"], second, "after PgDn");
  ExpectGauge(run["bottom"], 100, "last page");
  ExpectGauge(run["one-up"], (count - 1) * 100 / count, "one line up from the last page");
}

}  // namespace
