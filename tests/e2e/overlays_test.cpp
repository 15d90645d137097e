// SPDX-License-Identifier: MIT
// The help page and the font selector, opened over the menus and at start-up.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "resources/resources.h"

namespace {

using e2e::Dump;

// Heap blocks in use while the main menu waits, as block size to count. An overlay must give back
// whatever it allocated, so the map has to match exactly after each one closes.
const std::map<std::size_t, std::size_t> kMenuHeap = {{630, 1}, {1920, 2}};

// Each closing key gets its own round of dump and reopen within a single run, so a key that leaked
// into the menu would also show in the rounds after it.
TEST(Help, AnyKeyClosesItAndTheMenuIsAsBefore) {
  // Enter, Esc, Down and F1 close the page; none of them then acts in the main menu.
  std::string script(e2e::kToMainMenu);
  script += "dump before\nkey F1\nidle\ndump help\n";
  for (const char* closing : {"Enter", "Esc", "Down", "F1"})
    script += std::string("key ") + closing + "\nidle\ndump after-" + closing + "\nkey F1\nidle\n";
  // The loop ends with an F1 that leaves the page open once more. Space closes it; only then can
  // Esc leave the main menu and the last Space end the exit screen.
  script += "key Space\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n";
  const auto run = e2e::Run(script);
  ASSERT_EQ(run.exitCode, 0);

  const Dump& before = run["before"];
  const Dump& help = run["help"];
  EXPECT_NE(help.cells, before.cells) << "the help page covers the screen";
  EXPECT_EQ(help.dac[5], (std::array<int, 3>{42, 0, 42})) << "shown with the standard magenta";
  // 4000 bytes are 80 columns by 25 rows at two bytes a cell.
  EXPECT_EQ(help.heap.at(4000), 1u) << "the saved screen";
  // If the pulse happened to stand at the standard magenta when F1 came, the later comparison
  // would pass even with the colour never restored, so the test stops rather than prove nothing.
  ASSERT_NE(before.dac[5], help.dac[5])
      << "the check below needs a pulse colour other than the standard magenta";
  for (const char* closing : {"Enter", "Esc", "Down", "F1"}) {
    SCOPED_TRACE(std::string("closed with ") + closing);
    const Dump& after = run[std::string("after-") + closing];
    // Esc closes the page but would also leave the main menu; a program still running shows that
    // it was used up by the page.
    EXPECT_FALSE(after.ended);
    EXPECT_EQ(after.cells, before.cells) << "the main menu, highlight unmoved";
    EXPECT_EQ(after.heap, kMenuHeap);
    // Entry 5 is back at the pulse colour it had when F1 came (the few passes of the pulse
    // since then change no level).
    EXPECT_EQ(after.dac[5], before.dac[5]);
  }
}

// Codes 33-255 of the dump's font hold font n, except the gauge's 198 and 199.
void ExpectFont(const Dump& d, int n, const std::string& moment) {
  SCOPED_TRACE(moment);
  const auto& table = FontTables[static_cast<std::size_t>(n - 1)];
  // Differences are counted and reported once; a wrong font could otherwise print thousands of
  // failures, as 221 codes of 16 lines are compared.
  int wrong = 0;
  // The dump's font starts at code 0, the table at code 33, with 16 bytes a glyph in both. Code 65
  // is therefore at byte 1040 of the dump and byte 512 of the table.
  for (int code = 33; code <= 255; ++code) {
    if (code == 198 || code == 199) continue;
    for (std::size_t line = 0; line < 16; ++line)
      if (d.font[static_cast<std::size_t>(code) * 16 + line] !=
          table[static_cast<std::size_t>(code - 33) * 16 + line])
        ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "scan lines differing from font " << n;
  EXPECT_EQ(d.Glyph(198), e2e::PowerOn().Glyph(198)) << "code 198 untouched by font loads";
  EXPECT_EQ(d.Glyph(199), e2e::PowerOn().Glyph(199)) << "code 199 untouched by font loads";
  EXPECT_EQ(d.fontNumber, n);
}

// The box's five names, font n's highlighted in 15 on 4, the others in 7 on 0.
void ExpectHighlightedName(const Dump& d, int n) {
  // Font 1 is on row 10 and font 5 on row 14. Only the attributes are compared, blanks included,
  // so the highlight bar must cover all 24 columns.
  for (int font = 1; font <= 5; ++font)
    for (int c = 27; c <= 50; ++c)
      EXPECT_EQ(d.Attr(c, font + 9), font == n ? 0x4F : 0x07) << "font " << font << " column " << c;
}

// The fonts should run 2, 3, 5, 5, 1, 1. Four Ups reach font 1 only if the Down at the end was
// dropped; had it counted, they would stop at 2.
TEST(FontSelector, UpAndDownLoadFontsAtOnceAndStopAtTheEnds) {
  // The selector is the first thing shown at start-up, so this script does not begin with
  // kToMainMenu.
  const auto run = e2e::Run(
      "idle\ndump open\n"
      "key Down\nidle\ndump font-3\n"
      "key Down Down\nidle\ndump font-5\n"
      "key Down\nidle\ndump still-5\n"
      "key Up Up Up Up\nidle\ndump font-1\n"
      "key Up\nidle\ndump still-1\n"
      "key F1\nidle\ndump help\nkey Space\nidle\ndump after-help\n"
      "key Enter\nidle\ndump intro\n"
      "key Space\nidle\nkey Space\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n");
  ASSERT_EQ(run.exitCode, 0);
  ExpectFont(run["open"], 2, "at start-up");
  ExpectHighlightedName(run["open"], 2);
  ExpectFont(run["font-3"], 3, "one Down");
  ExpectHighlightedName(run["font-3"], 3);
  ExpectFont(run["font-5"], 5, "three Downs");
  ExpectFont(run["still-5"], 5, "Down on the last font");
  ExpectHighlightedName(run["still-5"], 5);
  ExpectFont(run["font-1"], 1, "four Ups");
  ExpectFont(run["still-1"], 1, "Up on the first font");
  ExpectHighlightedName(run["still-1"], 1);
  EXPECT_EQ(run["after-help"].cells, run["still-1"].cells)
      << "the open box comes back after the help page";
  EXPECT_EQ(run["intro"].lastKey, 0) << "the selector leaves the last key at 0";
  EXPECT_EQ(run["intro"].fontNumber, 1);
  // Rows 18-25 of the shell's screen never change while the selector runs.
  for (int row = 18; row <= 25; ++row)
    EXPECT_EQ(run["font-5"].RowBytes(row), e2e::PowerOn().RowBytes(row)) << "row " << row;
}

// The box is opened twice, once closed with Esc and once with Enter. Font 3 is expected both
// times: Esc closes the box without going back to font 2.
TEST(FontSelector, TheKeyThatClosesItDoesNothingInTheMenu) {
  std::string script(e2e::kToMainMenu);
  script += "dump before\n";
  script += "key Alt+F\nidle\ndump open\nkey Down\nidle\nkey Esc\nidle\ndump after-esc\n";
  script += "key Alt+F\nidle\nkey Enter\nidle\ndump after-enter\n";
  script += "key Esc\nidle\nkey Space\nwait 3000\n";
  const auto run = e2e::Run(script);
  ASSERT_EQ(run.exitCode, 0);
  const Dump& before = run["before"];
  ExpectHighlightedName(run["open"], 2);
  for (const char* moment : {"after-esc", "after-enter"}) {
    SCOPED_TRACE(moment);
    const Dump& after = run[moment];
    EXPECT_FALSE(after.ended);
    EXPECT_EQ(after.lastKey, 0);
    // The cells hold colours as well as characters, so this also shows that the Down pressed in
    // the box did not move the menu's highlight.
    EXPECT_EQ(after.cells, before.cells) << "still the main menu, as it was";
    EXPECT_EQ(after.heap, kMenuHeap);
    ExpectFont(after, 3, "the font chosen in the box");
  }
}

}  // namespace
