// SPDX-License-Identifier: MIT
// The adapter's own character set, loaded into font memory at power-on: 256 glyphs of 16
// scan lines, the same shapes as the system font. Generated from assets/fonts at build time.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<std::uint8_t, 4096> RomFont;
