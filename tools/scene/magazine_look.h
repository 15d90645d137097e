// SPDX-License-Identifier: MIT
// The magazine's fonts and colours in the forms the scene's files carry them.
#pragma once

#include "formats/picture.h"
#include "tools/fontc/bdf.h"

// The adapter's own 256 glyphs (the system font).
formats::Font SystemFont();

// Font 1-5 as the screen shows it once the magazine has loaded it: the font's codes 33-255
// over the system shapes, except the gauge codes 198 and 199. Other numbers: the system font.
formats::Font MagazineFont(int number);

// The 16 text colours as the adapter's DAC gives them at start: entries 0-5, 20, 7 and 56-63.
formats::Palette StandardPalette();

// The issue's date, CCYYMMDD: the SAUCE date of the built-in pictures.
inline constexpr const char* kIssueDate = "19930502";

// Between the 8x16 BDF sources and 16-line fonts. `FontOfBdf` keeps every glyph;
// `BdfOfFont` needs a 16-line font of at least 256 glyphs.
formats::Font FontOfBdf(const bdf::Font& source);
bdf::Font BdfOfFont(const formats::Font& font, const std::string& name);
