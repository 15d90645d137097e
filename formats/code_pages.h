// SPDX-License-Identifier: MIT
// The DOS code pages that art files name in their SAUCE font ("IBM VGA 850"): each code's
// Unicode code point, so a font of the right glyphs can be put together for them. Codes 0-127
// are code page 437's in all of them (the graphic characters of codes 1-31 too).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// 437 and the others known here, in increasing order.
std::vector<int> CodePageNumbers();
// "United States", "Western European", ...; empty for a code page not known here.
std::string CodePageName(int number);
// The code point of `code` in code page `number`; 0 for a code the code page leaves undefined
// or a code page not known here.
char32_t CodePageToUnicode(int number, std::uint8_t code);

}  // namespace formats
