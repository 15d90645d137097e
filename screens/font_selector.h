// SPDX-License-Identifier: MIT
// The font selector: a box rolls down over the top of the screen, Up and Down switch the
// font at once, Enter or Esc roll it back up. Leaves the last key at 0.
#pragma once

#include <cstdint>

#include "state/program_state.h"

void FontSelector(ProgramState& state, std::uint8_t& currentFont);
