// SPDX-License-Identifier: MIT
// The terminfo database's word on TERM: cursor addressing and colours.
#include "host/terminal/terminal_type.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// Looks up a table of TERM names and compares what the terminfo database says of each: whether it
// is known, can address the cursor, and how many colours it has.
TEST(TerminalType, CursorAddressingAndColoursFromTerminfo) {
  struct Case {
    const char* term;
    bool known, cursorAddressing;
    int colours;
  };
  // A name the database lacks gives 0 colours, not -1, and is still credited with cursor
  // addressing.
  const Case cases[] = {
      {"dumb", true, false, -1},
      {"vt100", true, true, -1},
      {"linux", true, true, 8},
      {"xterm-256color", true, true, 256},
      {"no-such-terminal", false, true, 0},
      {"", false, true, 0},
  };
  for (const Case& c : cases) {
    const TerminalType type = LookUpTerminalType(c.term);
    EXPECT_EQ(type.known, c.known) << c.term;
    EXPECT_EQ(type.cursorAddressing, c.cursorAddressing) << c.term;
    EXPECT_EQ(type.colours, c.colours) << c.term;
  }
  EXPECT_FALSE(LookUpTerminalType(nullptr).known);
}

}  // namespace
}  // namespace terminal
