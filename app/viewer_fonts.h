// SPDX-License-Identifier: MIT
// The fonts the viewer shows a file in when it has none of its own: the adapter's character
// sets at 8, 14 and 16 lines in code page 437, and the other DOS code pages made of them and
// the shipped code-page glyphs. A SAUCE font name ("IBM VGA", "IBM VGA50 866", "IBM EGA",
// "Amiga Topaz 2+" ...) chooses one; a font the viewer lacks is shown in the nearest it has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FontChoice {
  int height = 16;  // lines of a character: 8, 14 or 16
  int codePage = 437;
  std::string name;  // the font shown, in SAUCE's words: "IBM VGA", "IBM EGA43 850"
  std::string note;  // for a name the viewer lacks: what it is shown in instead
};

// The font for a SAUCE font name; IBM VGA for an empty one. The IBM VGA and EGA fonts (VGA
// 16 lines, VGA50 and EGA43 8, EGA 14) come in the code pages formats/code_pages.h knows;
// others are shown in the IBM font of the nearest height (VGA25G, Amiga fonts: 16; C64 and
// Atari fonts: 8), a code page not known here in 437.
FontChoice ChooseFont(const std::string& sauceFontName);

// The 256 glyphs of a choice, `height` bytes each, in code order. A code the code page leaves
// undefined is blank.
std::vector<std::uint8_t> ChosenGlyphs(const FontChoice& choice);
