// Colour on the terminal: 24-bit where it says it can, else the nearest of the 240 fixed
// colours of the 256-colour palette (the first 16 follow the user's theme, so they are left
// out).
#pragma once

#include <cstdint>

namespace terminal {

enum class ColourMode { TrueColour, Palette256 };

// From COLORTERM ("truecolor" or "24bit") and TERM (a "-direct" or kitty terminal); either
// may be null.
ColourMode ColourModeFrom(const char* colorterm, const char* term);

// Colours are 0x00RRGGBB.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// The index (16-255) of the palette colour nearest to `rgb` as the eye sees it.
std::uint8_t Nearest256(std::uint32_t rgb);

// The 0x00RRGGBB value xterm gives palette index 16-255.
std::uint32_t Palette256Rgb(std::uint8_t index);

}  // namespace terminal
