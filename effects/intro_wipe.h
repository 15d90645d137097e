// SPDX-License-Identifier: MIT
// The interlaced intro wipe: the odd rows of an image slide in from the right while the even
// rows slide in from the left; after a key the odd rows slide on out to the left and the even
// rows out to the right, uncovering the screen that was there before.
#pragma once

#include "platform/types.h"

// 80 steps in, one key read (its first code only; the code is not used), 80 steps out. Each
// step is held until the next vertical retrace has ended, so every step is on screen for one
// display frame. On return the text buffer is exactly as on entry.
void IntroWipe(const ScreenImage& image);
