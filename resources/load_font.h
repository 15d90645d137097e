// SPDX-License-Identifier: MIT
// Switching the screen font by rewriting font memory.
#pragma once

#include <cstdint>

// Loads font 1-5 into codes 33-255, except 198 and 199, which belong to the position gauge.
// Any other number does nothing at all.
void LoadFont(std::uint8_t fontNumber);
