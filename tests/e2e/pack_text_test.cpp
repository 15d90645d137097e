// SPDX-License-Identifier: MIT
// Pack text as the menus and the reader show it: every byte in a cell of its own, and
// articles far down a pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

using e2e::Dump;

// Bytes 7, 8 and 10 in every place a pack's text is shown, or `standIn` in their place.
std::string PackWithControlBytes(char standIn) {
  std::vector<std::string> lines = {std::string("Bs") + std::string(12, '\b') + "Lf\n\nZz",
                                    "Au\nthor\b\a",
                                    "D\a\nte",
                                    "one\nline feed",
                                    "two\b\b backspaces",
                                    "three\a bell"};
  for (int i = 4; i <= 20; ++i)
    lines.push_back(i == 15 ? "fifteen\nfeed" : "line " + std::to_string(i));
  lines.push_back("xxkorvanxx");
  std::string bytes;
  for (std::string& line : lines) {
    if (standIn != 0)
      for (char& c : line)
        if (c == '\a' || c == '\b' || c == '\n') c = standIn;
    bytes += line + "\r\n";
  }
  return bytes;
}

// Counts the cells where `shown` differs from `plain`; each must hold a control byte where
// `plain` holds its stand-in, in the same colours.
int ControlByteCells(const Dump& shown, const Dump& plain) {
  int cells = 0;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (shown.Char(column, row) == plain.Char(column, row)) continue;
      SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
      EXPECT_EQ(plain.Char(column, row), '~');
      const std::uint8_t code = shown.Char(column, row);
      EXPECT_TRUE(code == 7 || code == 8 || code == 10) << int{code};
      ++cells;
    }
  for (std::size_t i = 1; i < shown.cells.size(); i += 2)
    EXPECT_EQ(shown.cells[i], plain.cells[i]) << "attribute of cell " << i / 2;
  EXPECT_EQ(shown.cursor.column, plain.cursor.column);
  EXPECT_EQ(shown.cursor.row, plain.cursor.row);
  return cells;
}

TEST(PackText, ControlBytesShowAsGlyphsInTheirOwnCells) {
  const std::string script = std::string(e2e::kToMainMenu) +
                             "key Enter\nidle\ndump section\nkey Enter\nidle\ndump reader\n"
                             "key Down\nidle\ndump down\nkey Esc\nidle\ndump back\n"
                             "key Esc\nidle\ndump main\n";
  const auto run = [&](char standIn) {
    e2e::RunOptions options;
    options.dataDirectory =
        e2e::DataFolderWithPacks({{"KOR_EDIT.PAK", PackWithControlBytes(standIn)}});
    auto result = e2e::Run(script, options);
    std::filesystem::remove_all(options.dataDirectory);
    return result;
  };
  const auto shown = run(0);
  const auto plain = run('~');
  struct Case {
    const char* dump;
    int cells;  // the control bytes on screen
  };
  const Case cases[] = {
      {"section", 14},  // the title's 12 backspaces and 2 line feeds
      {"reader", 23},   // title 14, author 3, date 2, lines 1-14: 4
      {"down", 24},     // lines 2-15 in the window: 4, line 1 on peek row 7: 1
      {"back", 14},     // the section menu as it was
      {"main", 0},      // nothing of the title stayed behind in the main menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    EXPECT_FALSE(shown[c.dump].ended);
    EXPECT_EQ(ControlByteCells(shown[c.dump], plain[c.dump]), c.cells);
  }
  EXPECT_EQ(shown["reader"].Chars(24, 11, 30),
            std::string("Bs") + std::string(12, '\b') + "Lf\n\nZz");
  EXPECT_EQ(shown["down"].Chars(7, 3, 15), "one\nline feed");
}

}  // namespace
