// SPDX-License-Identifier: MIT
// What the terminfo database says of the terminal TERM names: whether it can place the
// cursor, which the front-end cannot do without, and how many colours it has.
#pragma once

namespace terminal {

struct TerminalType {
  bool known = false;            // TERM names an entry of the database
  bool cursorAddressing = true;  // it has cursor addressing (assumed when not known)
  int colours = 0;               // its colours; 0 when not known, -1 when it has none
};

// `term` may be null or empty (not known).
TerminalType LookUpTerminalType(const char* term);

}  // namespace terminal
