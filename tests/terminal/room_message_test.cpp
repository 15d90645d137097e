// SPDX-License-Identifier: MIT
// The message of a terminal too small for the picture: it fits whatever the size, never
// splits a word, and says how to leave whenever there is room for that.
#include "host/terminal/room_message.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace terminal {
namespace {

// Checks RoomMessage in two ways: a sweep over small terminal sizes tests limits that hold for any
// wording, and a table pins the exact lines at chosen sizes. Words splits text at white space, so
// the sweep can look up each word of a message in a set of whole words; a fragment of a split word
// is not in that set and fails.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

TEST(RoomMessage, FitsEverySizeInWholeWords) {
  // Every word the message can use, at its longest wording.
  std::set<std::string> known = Words(
      "Please make the terminal larger: KoRVaN needs 80x25, this one is this is Esc, q or "
      "Ctrl+C quits and restores the terminal. Esc quits. Needs 80x25. 80x25");
  for (int columns = 0; columns < 80; ++columns) {
    for (int rows = 0; rows < 25; ++rows) {
      const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
      // The current size is the one word that varies. It is erased again after each size, so a
      // message naming an earlier size fails too.
      known.insert(size + ".");
      const std::vector<std::string> lines = RoomMessage(columns, rows);
      ASSERT_LE(lines.size(), static_cast<std::size_t>(std::max(rows, 0))) << size;
      for (const std::string& line : lines) {
        ASSERT_LE(line.size(), static_cast<std::size_t>(columns)) << size;
        ASSERT_FALSE(line.empty()) << size;
        for (const std::string& word : Words(line))
          ASSERT_TRUE(known.count(word) == 1) << size << ": '" << word << "' is cut";
      }
      known.erase(size + ".");
    }
  }
}

TEST(RoomMessage, SaysHowToLeaveAndShortensOnlyWhereItMust) {
  struct Case {
    int columns, rows;
    std::vector<std::string> lines;
  };
  // The sizes sit near the points where the wording or the line break changes. "Needs 80x25." is
  // exactly 12 characters and fits 12 columns; "80x25" needs 5, so 4 columns give no lines however
  // many rows there are.
  const Case cases[] = {
      {80,
       24,
       {"Please make the terminal larger: KoRVaN needs 80x25, this one is 80x24. Esc, q",
        "or Ctrl+C quits and restores the terminal."}},
      {40,
       3,
       {"Please make the terminal larger: KoRVaN", "needs 80x25, this one is 40x3. Esc, q or",
        "Ctrl+C quits and restores the terminal."}},
      {30,
       3,
       {"Please make the terminal", "larger: KoRVaN needs 80x25,", "this one is 30x3. Esc quits."}},
      {28, 2, {"KoRVaN needs 80x25, this is", "28x2. Esc quits."}},
      {10, 5, {"Needs", "80x25. Esc", "quits."}},
      {12, 2, {"Needs 80x25.", "Esc quits."}},
      {5, 1, {"80x25"}},
      {4, 10, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoomMessage(c.columns, c.rows), c.lines) << c.columns << "x" << c.rows;
}

}  // namespace
}  // namespace terminal
