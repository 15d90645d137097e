// SPDX-License-Identifier: MIT
// The image compiler's reading of .kvs sources and glyph grids, and its layout checks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "formats/kvs_source.h"
#include "tools/artc/asset_files.h"
#include "tools/artc/glyph_grid.h"
#include "tools/artc/layout_rules.h"

namespace {

// Runs small hand-built inputs through the .kvs reader, the glyph grid parser and the layout
// rules. The .kvs texts share one valid template, whose rows are closed with '|' by this helper;
// the error cases damage that template and expect a message starting with file and line. The
// layout tests paint a ScreenImage, crunch it, decode it over a cleared screen and read the
// reported violations, so a cell that a row width leaves out counts as unwritten. Rows and columns
// in calls start at 1, while RowWidths is indexed from 0.
std::string Line(const std::string& cells) { return cells + "|\n"; }

// A valid 80x2 source: row 1 "AB" then blanks, row 2 two unwritten cells at its end.
std::string Source(const std::string& row1 = std::string(80, ' '),
                   const std::string& fg2 = std::string(78, '7') + "..",
                   const std::string& bg2 = std::string(78, '9') + "..") {
  return "# a comment\nkvs 80x2\nchars:\n" + Line(row1) + Line(std::string(80, ' ')) + "fg:\n" +
         Line(std::string(80, '7')) + Line(fg2) + "bg:\n" + Line(std::string(80, '0')) + Line(bg2);
}

TEST(KvsReader, ReadsCharactersColoursBlinkAndUnwrittenTails) {
  // The three UTF-8 bytes count as one cell, so 'A', 'B', the shade and 77 spaces fill 80 cells
  // although the string holds 82 bytes.
  std::string row1 = "AB\xE2\x96\x91" + std::string(77, ' ');  // U+2591 is code 176
  const formats::KvsImage image =
      formats::ParseKvs("t.kvs", Source(row1), {.height = 2, .allowUnwritten = true});
  EXPECT_EQ(image.Char(1, 1), 'A');
  EXPECT_EQ(image.Char(3, 1), 176);
  // The background digit becomes the high nibble and the foreground digit the low one: '0' and '7'
  // give 0x07.
  EXPECT_EQ(image.Attr(1, 1), 0x07);
  EXPECT_EQ(image.Attr(1, 2), 0x97);  // background 9: blue with blink
  // Row 2 ends in ".." in both colour layers, so its width is 80 - 2 = 78.
  EXPECT_EQ(image.rowWidths, (std::vector<int>{80, 78}));
  EXPECT_EQ(image.Where(2), "t.kvs:5: ");
}

struct BadSource {
  const char* name;
  std::string text;
  formats::KvsRules rules;
  std::string message;  // expected start of the error
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const BadSource& c, std::ostream* out) { *out << c.name; }

std::vector<BadSource> BadSources() {
  const formats::KvsRules crunched{.height = 2, .allowUnwritten = true};
  // Leaves allowUnwritten at its default, under which the valid template is refused for its '.'
  // cells.
  const formats::KvsRules raw{.height = 2};
  std::string wrongHeader = Source();
  wrongHeader.replace(wrongHeader.find("80x2"), 4, "80x3");
  std::string shortLine = Source();
  // "chars:\n" is 7 characters long, so this drops the first cell of row 1 and leaves 79 before
  // the bar.
  shortLine.replace(shortLine.find("chars:\n") + 7, 1, "");
  std::string noBar = Source();
  noBar.replace(noBar.find("|"), 1, " ");
  std::string badDigit = Source();
  badDigit.replace(badDigit.find("fg:\n") + 4, 1, "G");
  std::string reserved = Source("\xE2\x95\x9E" + std::string(79, ' '));  // U+255E is code 198
  std::string notCp437 = Source("\xE2\x82\xAC" + std::string(79, ' '));  // the euro sign
  // Both layers get their '.' in column 71, so they agree and only the position is wrong. The
  // error points at column 72, the first written cell after the gap.
  std::string dotInside = Source(std::string(80, ' '), std::string(70, '7') + ".777777777",
                                 std::string(70, '0') + ".000000000");
  // The foreground is full while the background keeps its "..", so the layers first disagree at
  // column 79.
  std::string halfDot = Source(std::string(80, ' '), std::string(80, '7'));
  std::string trailing = Source() + "extra\n";
  return {
      {"WrongHeight", wrongHeader, crunched, "f.kvs:2: header"},
      {"ShortLayerLine", shortLine, crunched,
       "f.kvs:4: chars line has 79 cells before its closing"},
      {"MissingBar", noBar, crunched, "f.kvs:4: chars line needs '|'"},
      {"BadDigit", badDigit, crunched, "f.kvs:7:1: foreground"},
      {"ReservedCode", reserved, crunched, "f.kvs:4:1: character code 198 is reserved"},
      {"NotInTheCodePage", notCp437, crunched,
       "f.kvs:4:1: '€' (U+20AC) is not a code page 437 character"},
      {"UnwrittenInsideARow", dotInside, crunched, "f.kvs:8:72: unwritten '.' cells may only end"},
      {"UnwrittenNeedsBothLayers", halfDot, crunched, "f.kvs:8:79: an unwritten cell needs '.'"},
      {"UnwrittenInARawImage", Source(), raw, "f.kvs:8:79: '.' cells exist only"},
      {"TextAfterTheLastLayer", trailing, crunched, "f.kvs:12: unexpected text"},
  };
}

class KvsErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(KvsErrors, NameTheFileAndLine) {
  const BadSource& b = GetParam();
  try {
    formats::ParseKvs("f.kvs", b.text, b.rules);
    // Reached only if the parser accepts the bad text. An exception of another type is not caught
    // below and fails the test as well.
    FAIL() << "accepted";
  } catch (const formats::KvsError& e) {
    // rfind from position 0 yields 0 only when the text starts with the expected message, so the
    // wording after that prefix may change freely.
    EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Artc, KvsErrors, ::testing::ValuesIn(BadSources()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(GlyphGrid, ReadsCellsRowByRowAndRejectsStrayCharacters) {
  std::string text;
  for (int y = 0; y < 32; ++y)
    text += (y == 16 ? "#......." + std::string(23, '.') + "#" : std::string(32, '.')) + "\n";
  const std::vector<GlyphBitmap> glyphs = ParseGlyphGrid("logo.txt", text, 4, 2);
  ASSERT_EQ(glyphs.size(), 8u);
  // The leftmost pixel is the high bit: '#' in column 0 gives 0x80, and '#' in column 31, the last
  // pixel of glyph 7, gives 0x01.
  EXPECT_EQ(glyphs[4].lines[0], 0x80);  // bottom-left cell, its first scan line
  EXPECT_EQ(glyphs[7].lines[0], 0x01);
  EXPECT_EQ(glyphs[0].lines[0], 0x00);
  text[5] = 'x';
  EXPECT_THROW(ParseGlyphGrid("logo.txt", text, 4, 2), AssetError);
  EXPECT_THROW(ParseGlyphGrid("logo.txt", text.substr(0, 33 * 31), 4, 2), AssetError);
}

// A reader frame that meets every rule, to be broken one cell at a time.
std::vector<std::uint8_t> GoodReaderFrame(ScreenImage& image) {
  // Overwrites the whole image, so the caller may pass any content. The image stays filled in
  // afterwards, which lets a test change one cell and crunch it again.
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = ' ';
    image[i + 1] = 0x07;
  }
  auto put = [&](int c, int r, char ch, std::uint8_t attr) {
    image[static_cast<std::size_t>(CellOffset(c, r))] = static_cast<std::uint8_t>(ch);
    image[static_cast<std::size_t>(CellOffset(c, r) + 1)] = attr;
  };
  put(5, 3, '*', 0x04);
  put(10, 3, '*', 0x04);
  // Attribute 0x43 is background 4 with foreground 3. Each of the three fields starts two columns
  // after its ':' mark, for example 64 and 66 in row 2.
  for (int c = 66; c <= 78; ++c) put(c, 2, ' ', 0x43);
  for (int c = 12; c <= 43; ++c) put(c, 23, ' ', 0x43);
  for (int c = 11; c <= 43; ++c) put(c, 24, ' ', 0x43);
  put(64, 2, ':', 7);
  put(10, 23, ':', 7);
  put(9, 24, ':', 7);
  put(58, 24, '{', 7);
  put(72, 24, '}', 7);
  put(78, 24, '%', 7);
  return CrunchScreen(image);
}

TEST(LayoutRules, AcceptAGoodReaderFrameAndCatchEachBrokenRegion) {
  ScreenImage image{};
  // This call also fills image, which the row width check at the end of the test crunches again.
  EXPECT_TRUE(CheckReaderFrameLayout(DecodeOverClearedScreen(GoodReaderFrame(image))).empty());
  struct Break {
    int column, row;
    std::uint8_t ch;
  };
  // In order: the text area, a gap in the art rows, a star, a field, a field's colon, the space
  // between the braces, and the percent sign. Only the character changes; the attribute stays
  // valid.
  for (const Break& b : {Break{40, 12, 'x'}, Break{9, 4, 'x'}, Break{5, 3, '+'}, Break{70, 2, 'd'},
                         Break{64, 2, ';'}, Break{60, 24, '='}, Break{78, 24, ' '}}) {
    // A fresh frame for each case keeps the breaks from adding up, so the first violation must
    // belong to this cell's row.
    ScreenImage broken{};
    GoodReaderFrame(broken);
    broken[static_cast<std::size_t>(CellOffset(b.column, b.row))] = b.ch;
    const auto violations = CheckReaderFrameLayout(DecodeOverClearedScreen(CrunchScreen(broken)));
    ASSERT_FALSE(violations.empty()) << b.column << "," << b.row;
    EXPECT_EQ(violations[0].row, b.row);
  }
  // A stream that leaves a cell unwritten no longer covers the screen.
  RowWidths widths;
  widths.fill(80);
  // Row 25 stops at column 79, so cell (80, 25) keeps what the cleared screen held.
  widths[24] = 79;
  EXPECT_FALSE(
      CheckReaderFrameLayout(DecodeOverClearedScreen(CrunchScreen(image, widths))).empty());
}

TEST(LayoutRules, MainMenuRowEndsAndHelpColumn80) {
  ScreenImage image{};
  for (std::size_t i = 0; i < image.size(); i += 2) image[i] = ' ';
  RowWidths widths;
  widths.fill(78);
  widths[24] = 0;
  EXPECT_TRUE(CheckMainMenuLayout(DecodeOverClearedScreen(CrunchScreen(image, widths))).empty());
  // Index 6 is row 7, now too wide, and index 7 is row 8, now too short. Both are reported, in row
  // order.
  widths[6] = 80;
  widths[7] = 70;
  const auto menu = CheckMainMenuLayout(DecodeOverClearedScreen(CrunchScreen(image, widths)));
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].row, 7);
  EXPECT_EQ(menu[1].row, 8);
  widths.fill(79);
  // Row 12 alone reaches column 80. The blank page also names no keys, so more violations may
  // follow and only the first is checked.
  widths[11] = 80;
  const auto help = CheckHelpLayout(DecodeOverClearedScreen(CrunchScreen(image, widths)));
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help[0].row, 12);
}

// The help page's keys are checked in reading order, so Up and Down (or PgUp and PgDn) may
// share a row; a key out of order is named.
TEST(LayoutRules, HelpKeysInReadingOrder) {
  auto page = [](const std::vector<std::string>& rows) {
    ScreenImage image{};
    for (std::size_t i = 0; i < image.size(); i += 2) image[i] = ' ';
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        image[(r * 80 + c) * 2] = static_cast<std::uint8_t>(rows[r][c]);
    RowWidths widths;
    // Width 79 keeps column 80 unwritten, so the column rule adds nothing to the result.
    widths.fill(79);
    return CheckHelpLayout(DecodeOverClearedScreen(CrunchScreen(image, widths)));
  };
  EXPECT_TRUE(page({"\x18 \x19 PgUp PgDn", "Enter", "Esc", "F1 Alt+F"}).empty());
  // Enter is found in the third row, and no Esc follows it. F1 and Alt+F still come later, so
  // exactly one key is reported.
  const auto swapped = page({"\x18 \x19 PgUp PgDn", "Esc", "Enter", "F1 Alt+F"});
  ASSERT_EQ(swapped.size(), 1u);
  EXPECT_EQ(swapped[0].message, "the help page documents Esc after the keys before it");
  EXPECT_FALSE(page({"PgUp PgDn Enter Esc F1 Alt+F"}).empty()) << "no arrows";
}

}  // namespace
