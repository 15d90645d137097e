// SPDX-License-Identifier: MIT
// Colour on the terminal: 24-bit where it says it can, else the nearest of the 240 fixed
// colours of the 256-colour palette (the first 16 follow the user's theme, so they are left
// out), and on terminals with fewer colours the nearest of the 16 standard colours.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColourMode {
  TrueColour,
  Palette256,
  Standard16,                 // the 16 standard colours, foreground and background
  Standard16DarkBackgrounds,  // the same, but only colours 0-7 as backgrounds
};

// From COLORTERM ("truecolor" or "24bit"), TERM (a "-direct" or kitty terminal) and
// `colours`, the number of colours the terminal has (0 when unknown, -1 when it has none):
// 24-bit, else 256 colours where it has 256 or more or nobody says, else the standard 16,
// with bright backgrounds only where it has 16. `colorterm` and `term` may be null.
ColourMode ColourModeFrom(const char* colorterm, const char* term, int colours = 0);

// Colours are 0x00RRGGBB.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// The index (16-255) of the palette colour nearest to `rgb` as the eye sees it.
std::uint8_t Nearest256(std::uint32_t rgb);

// The 0x00RRGGBB value xterm gives palette index 16-255.
std::uint32_t Palette256Rgb(std::uint8_t index);

// The standard colours in the order of SGR 30-37 and 90-97 (black, red, green, yellow, blue,
// magenta, cyan, white, then their bright forms), as the VGA's text mode shows them.
std::uint32_t StandardRgb(int index);

// The standard colour (0-15, or 0-7 without `bright`) nearest to `rgb` as the eye sees it.
std::uint8_t NearestStandard(std::uint32_t rgb, bool bright);

}  // namespace terminal
