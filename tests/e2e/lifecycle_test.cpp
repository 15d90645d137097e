// SPDX-License-Identifier: MIT
// The program's life as a whole: the exit screen and the closing line, Ctrl-Break, a missing
// data file, and the same script giving the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "e2e_support.h"
#include "resources/resources.h"

namespace {

using e2e::Dump;

const std::string kClosingLine = "Thanks for checkin' out KoRVaN Issue ][!";

// Codes 33-255 except 198 and 199 hold font n.
bool HoldsFont(const Dump& d, int n) {
  // Fonts count from 1, and a table starts at code 33 while the dump's font starts at code 0, so
  // the two offsets differ: code 65 is at byte 1040 of the dump but at byte 512 of the table.
  const auto& table = FontTables[static_cast<std::size_t>(n - 1)];
  for (int code = 33; code <= 255; ++code) {
    // The exit test expects these two to go back to the power-on glyphs and not to the font's own,
    // so they are compared separately there.
    if (code == 198 || code == 199) continue;
    for (std::size_t line = 0; line < 16; ++line)
      if (d.font[static_cast<std::size_t>(code) * 16 + line] !=
          table[static_cast<std::size_t>(code - 33) * 16 + line])
        return false;
  }
  return true;
}

void ExpectPaletteAsAtStart(const Dump& d) {
  // One expectation per entry lets a failure name the entry. Entries from 64 up are not compared.
  for (std::size_t i = 0; i < 64; ++i)
    EXPECT_EQ(d.dac[i], e2e::PowerOn().dac[i]) << "DAC entry " << i;
}

TEST(ExitScreen, LogoAndPromptThenTheClosingLineInFontFive) {
  // Font 1 chosen at start-up, an article read (the gauge reprograms 198 and 199), then out.
  const auto run = e2e::Run(
      "key Up Enter\nidle\nkey Space\nidle\nkey Space\nidle\n"
      "key Enter\nidle\nkey Enter\nidle\nkey Esc\nidle\nkey Esc\nidle\n"
      "key Esc\nidle\ndump exit\nkey Space\nwait 3000\ndump end\n");
  ASSERT_EQ(run.exitCode, 0);

  const Dump& exit = run["exit"];
  for (int row : {21, 22})
    for (int copy : {44, 64})
      for (int i = 0; i < 4; ++i) {
        // Each logo copy is four cells wide and two rows high, one on either side of the prompt.
        // Codes run on from 211 on row 21 and from 215 on row 22, so column 46 of row 22 must hold
        // 217.
        const int column = copy + i;
        EXPECT_EQ(exit.Char(column, row), (row == 21 ? 211 : 215) + i) << column << "," << row;
        EXPECT_EQ(exit.Attr(column, row), 0x0A) << column << "," << row;
      }
  EXPECT_EQ(exit.Chars(21, 49, 62), "pReSs aNy kEy!");
  for (int column = 49; column <= 62; ++column) EXPECT_EQ(exit.Attr(column, 21), 0x02) << column;
  // The whole map is compared, so one extra block of whatever size fails. In the main menu a
  // 630-byte block is in use besides these two.
  EXPECT_EQ(exit.heap, (std::map<std::size_t, std::size_t>{{1920, 2}}))
      << "the title table is given back";
  // The main menu pulses this entry, so a fixed value here shows that the pulse has not left it at
  // some step in between.
  EXPECT_EQ(exit.dac[5], (std::array<int, 3>{42, 0, 42}));

  const Dump& end = run["end"];
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.exitCode, 0);
  // The line is 40 characters long, so 40 blanks must follow it to fill the row.
  EXPECT_EQ(end.Chars(1), kClosingLine + std::string(80 - kClosingLine.size(), ' '));
  for (int column = 1; column <= static_cast<int>(kClosingLine.size()); ++column)
    EXPECT_EQ(end.Attr(column, 1), 0x07);
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(end.Chars(row), std::string(80, ' ')) << "row " << row;
  // The text ends in two newlines, which take the cursor from row 1 to the start of row 3.
  EXPECT_EQ(end.cursor.row, 3);
  EXPECT_EQ(end.cursor.column, 1);
  EXPECT_TRUE(end.cursor.visible);
  EXPECT_EQ(end.cursor.start, 5);
  EXPECT_EQ(end.cursor.end, 6);
  EXPECT_TRUE(HoldsFont(end, 5)) << "font 5, whatever font was chosen";
  EXPECT_EQ(end.Glyph(198), e2e::PowerOn().Glyph(198)) << "restored to the glyph found at start";
  EXPECT_EQ(end.Glyph(199), e2e::PowerOn().Glyph(199)) << "restored to the glyph found at start";
  ExpectPaletteAsAtStart(end);
  EXPECT_EQ(run.output, kClosingLine + "\n\n");
}

// Starts the built program through the shell instead of calling e2e::Run, so the text checked is
// what really reaches the process's standard output.
TEST(ExitScreen, StandardOutputOfTheProgramEndsWithTheClosingLine) {
  const auto dir = e2e::ScratchDirectory();
  const auto script = dir / "script.txt";
  // The temporary stream is closed at the end of this statement, so the whole script is on disk
  // before the program opens it.
  std::ofstream(script) << e2e::kToMainMenu << "key Esc\nidle\nkey Down\nwait 3000\n";
  const std::string command = std::string(KORVAN_BINARY) + " --headless --script " +
                              script.string() + " --data " + KORVAN_DATA_DIR + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  // pclose waits for the program to finish, so the script's folder may be deleted only after it.
  // Its result is a wait status, which has to be decoded before it can be compared with an exit
  // code.
  const int status = ::pclose(pipe);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string tail = kClosingLine + "\n\n";
  // Must stop the test on short output: the unsigned subtraction below would wrap and substr would
  // throw.
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail) << output;
}

TEST(CtrlBreak, InTheMenusActsAsCodeThreeAndNeverEndsTheProgram) {
  std::string script(e2e::kToMainMenu);
  script += "dump menu\nkey Ctrl+Break\nidle\ndump main-break\n";
  script += "key Enter\nidle\ndump section\nkey Ctrl+Break\nidle\ndump section-break\n";
  // The first Esc leaves the section menu, the second leads to the exit screen and Space leaves
  // that. The run ends with code 0 only if the keys still work after both breaks.
  script += "key Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n";
  const auto run = e2e::Run(script);
  ASSERT_EQ(run.exitCode, 0);
  for (const char* moment : {"main-break", "section-break"}) {
    SCOPED_TRACE(moment);
    EXPECT_FALSE(run[moment].ended);
    EXPECT_EQ(run[moment].lastKey, 3);
  }
  // Equal cells, attributes included, show that the break neither moved the highlight nor left the
  // menu.
  EXPECT_EQ(run["main-break"].cells, run["menu"].cells);
  EXPECT_EQ(run["section-break"].cells, run["section"].cells);
}

TEST(CtrlBreak, EachPressIsAKeyInItsPlace) {
  // The exit screen reads the first key; the shut-down reads one more into the last key.
  struct Case {
    const char* keys;
    int lastKey;
  };
  // The order matters: if a break jumped the queue, the first case would end with 'x' as the last
  // key. In the third, the first press leaves the exit screen and the second must still be there
  // for the shut-down to read.
  const Case cases[] = {
      {"x Ctrl+Break", 3},
      {"Ctrl+Break x", 'x'},
      {"Ctrl+Break Ctrl+Break", 3},  // the second press is not lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto run = e2e::Run(std::string(e2e::kToMainMenu) + "key Esc\nidle\nkey " + c.keys +
                              "\nwait 3000\ndump end\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run["end"].ended);
    EXPECT_EQ(run["end"].lastKey, c.lastKey);
  }
}

class MissingDataFile : public ::testing::TestWithParam<const char*> {};

// The script sends no key, so the program has to give up by itself. Comparing cursor, font and
// palette with power-on shows that the check runs before the display is set up.
TEST_P(MissingDataFile, EndsWithCodeOneAndTheMessageLeavingTheMachineAlone) {
  const auto data = e2e::ScratchDirectory();
  std::filesystem::copy(KORVAN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  std::filesystem::remove(data / GetParam());
  e2e::RunOptions options;
  options.dataDirectory = data;
  const auto run = e2e::Run("wait 600000\ndump end\n", options);
  // The dumps are held in memory, so the copy can go before the checks.
  std::filesystem::remove_all(data);

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Ya gotta little problem here.."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("alter the data files.. Try again, buddy.\n"), std::string::npos)
      << run.output;
  const Dump& end = run["end"];
  const Dump& start = e2e::PowerOn();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.cursor.visible, start.cursor.visible);
  EXPECT_EQ(end.cursor.start, start.cursor.start);
  EXPECT_EQ(end.cursor.end, start.cursor.end);
  EXPECT_EQ(end.font, start.font);
  EXPECT_EQ(end.dac, start.dac);
  // The message goes below the shell's text, which stays.
  for (int row = 1; row < start.cursor.row; ++row)
    EXPECT_EQ(end.RowBytes(row), start.RowBytes(row)) << "row " << row;
  // The message starts one row below the shell's cursor. The 20 characters compared are just the
  // length of the expected text.
  EXPECT_EQ(end.Chars(start.cursor.row + 1).substr(0, 20), "   KoRVaN Issue ][ -");
}

INSTANTIATE_TEST_SUITE_P(EachFile, MissingDataFile,
                         ::testing::Values("KOR_EDIT.PAK", "KOR_ARTI.PAK", "KOR_REVI.PAK",
                                           "KOR_INTE.PAK", "KOR_ANSI.DAT"),
                         [](const auto& param) {
                           // Test names may hold only letters, digits and underscores, so the dot
                           // must go: "KOR_EDIT.PAK" becomes "EDIT".
                           std::string name = param.param;
                           return name.substr(4, 4);
                         });

TEST(Determinism, TheSameScriptGivesTheSameDumps) {
  // Curtains seed their random order; the run must still repeat exactly.
  std::string script(e2e::kToMainMenu);
  // The curtain and back dumps come after a fixed wait without an idle, so they compare the state
  // at a given moment and not just the one the screen settles in.
  script +=
      "key Enter\nwait 2000\ndump curtain\nidle\nkey Down Enter\nidle\nkey PgDn\nwait 400\ndump "
      "reader\n";
  script +=
      "key Esc\nidle\nkey Esc\nwait 700\ndump back\nidle\nkey Esc\nidle\ndump exit\nkey "
      "Space\nwait 3000\ndump end\n";
  const auto first = e2e::Run(script);
  const auto second = e2e::Run(script);
  ASSERT_EQ(first.exitCode, 0);
  // Guards the loop below, which would pass without comparing a thing if no dump had been written.
  ASSERT_EQ(first.dumps.size(), 5u);
  for (const auto& [name, dump] : first.dumps) EXPECT_EQ(dump.json, second[name].json) << name;
  EXPECT_EQ(first.output, second.output);
}

}  // namespace
