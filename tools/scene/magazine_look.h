// SPDX-License-Identifier: MIT
// The magazine's fonts and colours in the forms the scene's files carry them.
#pragma once

#include "formats/picture.h"
#include "formats/standard_look.h"
#include "tools/fontc/bdf.h"

// Font 1-5 as the screen shows it once the magazine has loaded it: the font's codes 33-255
// over the system shapes, except the gauge codes 198 and 199. Other numbers: the system font.
formats::Font MagazineFont(int number);

// The issue's date, CCYYMMDD: the SAUCE date of the built-in pictures.
inline constexpr const char* kIssueDate = "19930502";

// Between the 8x16 BDF sources and 16-line fonts. `FontOfBdf` keeps every glyph;
// `BdfOfFont` needs a 16-line font of at least 256 glyphs.
formats::Font FontOfBdf(const bdf::Font& source);
bdf::Font BdfOfFont(const formats::Font& font, const std::string& name);
