// SPDX-License-Identifier: MIT
// The menus' accent colour: text colour 5, animated through DAC entry 5 alone, and the list
// window the menus draw in.
#pragma once

#include <cstdint>

// The accent pulse: a counter swinging between 3799 and 23941; its level (counter div 380)
// is written to DAC entry 5 as magenta whenever it changes.
struct AccentPulseState {
  std::int16_t counter = 21 * 380;
  std::int16_t step = 1;
  std::int16_t lastLevel = -1;  // -1: no level written yet
};

void AccentPulse(AccentPulseState& pulse);  // one step, once per pass of a menu loop
void AccentToBlack();
void AccentRampUp();    // greys 0 to 42, 20 ms each
void AccentRampDown();  // greys 42 to 0, 15 ms each
void AccentToGrey();    // steps each of red, green and blue toward 42, 20 ms a step
// DAC entries 2 and 5 back to the standard green and magenta.
void ResetContentColours();
// Blanks columns 29-50 of rows 4-9 in the current colours.
void ClearListWindow();
