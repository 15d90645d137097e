// SPDX-License-Identifier: MIT
#include "host/terminal/terminal_type.h"

#include <unistd.h>

// curses.h and term.h define macros with common names: nothing else is included after them.
#include <curses.h>
#include <term.h>

namespace terminal {

TerminalType LookUpTerminalType(const char* term) {
  TerminalType type;
  if (term == nullptr || *term == '\0') return type;
  int error = 0;
  TERMINAL* const before = cur_term;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return type;
  type.known = true;
  const int colours = tigetnum(const_cast<char*>("colors"));
  type.colours = colours > 0 ? colours : -1;
  const char* const cup = tigetstr(const_cast<char*>("cup"));
  // terminfo answers (char*)-1 for a name that is not a string capability.
  type.cursorAddressing =
      cup != nullptr && cup != reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr)
  del_curterm(cur_term);
  set_curterm(before);
  return type;
}

}  // namespace terminal
