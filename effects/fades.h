// SPDX-License-Identifier: MIT
// Palette fades. The magazine takes one snapshot of DAC entries 0-63 at start-up; every fade
// scales that snapshot between black (level 0) and its full values (level 63). Entries 64-255
// are never touched, and nothing waits for the vertical retrace.
#pragma once

#include <cstdint>

#include "state/program_state.h"

// Reads DAC entries 0-63, in ascending order, into state.palette. Called once.
void SavePalette(ProgramState& state);

// Writes entries 0-63, in ascending order, with each of red, green and blue of the snapshot
// scaled to `level` (0-63): value x level div 63.
void SetPaletteLevel(const ProgramState& state, std::uint8_t level);

// Levels 63 down to 0, each followed by `delayMs` milliseconds, the last one included.
void FadeOut(const ProgramState& state, std::uint8_t delayMs);

// Levels 0 up to 63, each followed by `delayMs` milliseconds; ends at the snapshot exactly.
void FadeIn(const ProgramState& state, std::uint8_t delayMs);
