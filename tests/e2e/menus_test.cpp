// SPDX-License-Identifier: MIT
// The main menu and the section menus: labels, highlight, the banner curtain both ways.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "e2e_support.h"
#include "resources/resources.h"

namespace {

using e2e::Dump;

// Colours of the non-blank cells of columns first-last of a row.
std::set<int> TextColours(const Dump& d, int row, int first, int last) {
  // Blanks are left out because their foreground colour cannot be seen. A row of blanks gives an
  // empty set, so comparing with a set of one colour also demands that some text is there.
  std::set<int> colours;
  for (int c = first; c <= last; ++c)
    if (d.Char(c, row) != ' ') colours.insert(d.Colour(c, row));
  return colours;
}

// Main menu: the five labels at column 35 of rows 4-8, `selected` in colour 5, the rest in 7.
void ExpectMainMenu(const Dump& d, int selected, const std::string& moment) {
  SCOPED_TRACE(moment);
  for (int position = 1; position <= 5; ++position) {
    const auto& label = MenuLabels[static_cast<std::size_t>(position - 1)];
    EXPECT_EQ(d.Chars(position + 3, 35, 44), std::string(label.view())) << "position " << position;
    // Blanks inside the label count here, unlike in TextColours: the colour must cover all ten
    // columns.
    for (int c = 35; c <= 44; ++c)
      EXPECT_EQ(d.Colour(c, position + 3), position == selected ? 5 : 7)
          << "position " << position << " column " << c;
  }
}

// Section menu with `count` titles in columns 29-50 of rows 4 on; `selected` in colour 5.
void ExpectSectionHighlight(const Dump& d, int count, int selected, const std::string& moment) {
  SCOPED_TRACE(moment);
  for (int entry = 1; entry <= count; ++entry) {
    const int expected = entry == selected ? 5 : 7;
    // An exact set fails on a title in mixed colours as well as on an empty row.
    EXPECT_EQ(TextColours(d, entry + 3, 29, 50), std::set<int>{expected}) << "entry " << entry;
  }
  // The list has room for six entries on rows 4-9. With four titles, rows 8 and 9 must be blank,
  // so leftovers of the main menu's labels would show up.
  for (int entry = count + 1; entry <= 6; ++entry)
    EXPECT_EQ(d.Chars(entry + 3, 29, 50), std::string(22, ' ')) << "entry " << entry;
}

std::string BannerRows(const Dump& d) {
  std::string rows;
  // Twelve rows of 160 bytes make 1920, the size of the blocks that hold saved menu rows.
  for (int row = 11; row <= 22; ++row) rows += d.RowBytes(row);
  return rows;
}

std::string Banner(int section) {
  // The banner is stored as character and attribute pairs like the screen, so its bytes compare
  // directly with BannerRows.
  const auto& b = SectionBanners[static_cast<std::size_t>(section - 1)];
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST(MainMenu, HighlightMovesWithUpAndDownAndStopsAtTheEnds) {
  const auto run = e2e::Run(std::string(e2e::kToMainMenu) +
                            "dump first\n"
                            "key Up\nidle\ndump up-at-top\n"
                            "key Down\nidle\ndump down-1\n"
                            "key Down Down Down\nidle\ndump down-4\n"
                            "key Down\nidle\ndump down-at-bottom\n"
                            "key Up Up\nidle\ndump up-2\n"
                            "key Esc\nidle\nkey Space\nwait 3000\n");
  ASSERT_EQ(run.exitCode, 0);
  ExpectMainMenu(run["first"], 1, "on entry");
  ExpectMainMenu(run["up-at-top"], 1, "Up on the first label");
  ExpectMainMenu(run["down-1"], 2, "one Down");
  ExpectMainMenu(run["down-4"], 5, "four Downs");
  ExpectMainMenu(run["down-at-bottom"], 5, "Down on the last label");
  // Also shows that the extra Down at the bottom was dropped and not counted: from 5 two Ups give
  // 3, while a remembered sixth step would give 4.
  ExpectMainMenu(run["up-2"], 3, "two Ups from the last label");
  // The pulse colours entry 5 as magenta while the menu waits.
  const auto& dac5 = run["first"].dac[5];
  // The pulse changes the brightness, so only the hue is checked: red equals blue and there is no
  // green.
  EXPECT_EQ(dac5[0], dac5[2]);
  EXPECT_EQ(dac5[1], 0);
}

struct SectionCase {
  int position;  // in the main menu
  // Differs from the position for the last two labels: position 4 opens section 5 and position 5
  // opens section 4.
  int section;   // the section it opens
};

void PrintTo(const SectionCase& c, std::ostream* os) {
  *os << "position " << c.position << ", section " << c.section;
}

// Entries of a section's list: the pack's articles, or the four art pieces.
int TitleCount(int section) {
  if (section == 5) return 4;
  const auto& code = SectionCodes[static_cast<std::size_t>(section - 1)];
  // Counted from the shipped pack, so the expected number of titles follows the data.
  return static_cast<int>(e2e::ReadPack(std::filesystem::path(KORVAN_DATA_DIR) /
                                        ("KOR_" + std::string(code.view()) + ".PAK"))
                              .size());
}

class SectionVisit : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionVisit, CurtainBringsTheBannerAndTakesItBack) {
  const SectionCase c = GetParam();
  const int titles = TitleCount(c.section);
  std::string script(e2e::kToMainMenu);
  script += "dump menu\n";
  // The highlight starts on position 1, so position 4 takes three Downs.
  for (int i = 1; i < c.position; ++i) script += "key Down\nidle\n";
  script += "key Enter\nidle\ndump section\n";
  // Down past the last title, Up past the first.
  for (int i = 0; i < 7; ++i) script += "key Down\nidle\n";
  script += "dump last\n";
  for (int i = 0; i < 7; ++i) script += "key Up\nidle\n";
  script += "dump first\n";
  script += "key Esc\nidle\ndump back\n";
  script += "key Esc\nidle\nkey Space\nwait 3000\n";
  const auto run = e2e::Run(script);
  ASSERT_EQ(run.exitCode, 0);

  const Dump& menu = run["menu"];
  const Dump& section = run["section"];
  EXPECT_EQ(BannerRows(section), Banner(c.section))
      << "section " << c.section << "'s banner on rows 11-22";
  // These are the rows outside the titles (4-9) and the banner (11-22), which the curtain must
  // leave as they were.
  for (int row : {1, 2, 3, 10, 23, 24, 25})
    EXPECT_EQ(section.RowBytes(row), menu.RowBytes(row)) << "row " << row;
  ExpectSectionHighlight(section, titles, 1, "on entry");
  ExpectSectionHighlight(run["last"], titles, titles, "after Downs past the end");
  ExpectSectionHighlight(run["first"], titles, 1, "after Ups past the top");

  const Dump& back = run["back"];
  EXPECT_EQ(BannerRows(back), BannerRows(menu)) << "the main menu's rows 11-22 as captured";
  // The highlight has to come back on the label that was opened, not on the first.
  ExpectMainMenu(back, c.position, "back in the main menu");
  // Exactly the main menu's own blocks may remain, so memory taken for the section must have been
  // released. The 630-byte block goes only later, before the exit screen.
  EXPECT_EQ(back.heap, (std::map<std::size_t, std::size_t>{{630, 1}, {1920, 2}}));
}

INSTANTIATE_TEST_SUITE_P(EveryPosition, SectionVisit,
                         ::testing::Values(SectionCase{1, 1}, SectionCase{2, 2}, SectionCase{3, 3},
                                           SectionCase{4, 5}, SectionCase{5, 4}),
                         [](const auto& param) {
                           // Named by position, which is unique in the list, so a failing case can
                           // be run alone.
                           return "Position" + std::to_string(param.param.position);
                         });

}  // namespace
