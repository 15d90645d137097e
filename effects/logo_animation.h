// SPDX-License-Identifier: MIT
// The exit screen's animated logo. No screen cell changes: the glyphs of codes 211-218 (the
// logo's top row 211-214, its bottom row 215-218) are rewritten frame after frame so that the
// logo bobs up by up to five scan lines and back, pausing longest at the top of its travel.
#pragma once

#include <cstdint>

// Runs until a key is available (tested after each frame, so one frame at least is shown) and
// returns that key's first code. The glyphs keep the last frame.
std::uint8_t LogoAnimation();
