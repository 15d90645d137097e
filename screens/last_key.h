// SPDX-License-Identifier: MIT
// The key loops' shared first move: a key into the last-key variable.
#pragma once

#include "state/program_state.h"

// Waits for a key and reads its first code into the last-key variable; for an extended key
// (first code 0) reads its scan code into the same variable. Returns true for an extended key.
bool ReadLastKey(ProgramState& state);
