// SPDX-License-Identifier: MIT
// The exit screen's logo and prompt, held until a key.
#pragma once

// Draws the two logo copies and the prompt over the end screen and animates the logo until
// a key is pressed; that key's first code is consumed.
void ExitScreen();
