// SPDX-License-Identifier: MIT
#include "screens/last_key.h"

#include "platform/console.h"

// Takes one read for an ordinary key such as Enter, two for an extended one.
bool ReadLastKey(ProgramState& state) {
  state.lastKey = ReadKeyCode();
  if (state.lastKey != 0) return false;
  state.lastKey = ReadKeyCode();
  return true;
}
