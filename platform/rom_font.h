// SPDX-License-Identifier: MIT
// The adapter's own character sets, as a VGA's BIOS holds them: 256 glyphs of 16 scan lines
// (loaded into font memory at power-on; the same shapes as the system font), and the same
// shapes at 14 and 8 lines, which a program loads for 28 or 50 rows. Generated from
// assets/fonts at build time.
#pragma once

#include <array>
#include <cstdint>

extern const std::array<std::uint8_t, 4096> RomFont;
extern const std::array<std::uint8_t, 256 * 14> RomFont14;
extern const std::array<std::uint8_t, 256 * 8> RomFont8;
