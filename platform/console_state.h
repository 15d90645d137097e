// SPDX-License-Identifier: MIT
// The console's state: current attribute, active window, output cursor, the pending extended
// key code, the Ctrl-Break switch, and a transcript of what was printed since the last
// full-screen clear (so a front-end can repeat the program's last words on the user's side).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct ConsoleState {
  std::uint8_t attribute = 0x07;
  int left = 1, top = 1, right = 80, bottom = 25;  // screen coordinates, 1-based
  int column = 1, row = 1;                         // output cursor, screen coordinates
  std::uint8_t pendingExtended = 0;                // 0 = none
  bool breakTerminates = true;
  bool initialized = false;
  std::string transcript;  // UTF-8, line ends as '\n'
  std::string finalWords;  // set when the program ends: what the user should see afterwards
};

}  // namespace pc
