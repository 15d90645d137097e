// SPDX-License-Identifier: MIT
// Code page 437: the character set of the text screen, as Unicode code points, and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode code point shown for a CP437 code. Codes 1-31 and 127 map to their symbols
// (smileys, card suits, arrows, the house); code 0 maps to U+0020 like a blank.
char32_t Cp437ToUnicode(std::uint8_t code);

// The CP437 code for a code point, if the code page has it. U+0000 is not accepted.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// Plain text that stands in for a typographic character code page 437 has no room for, as a
// writer's editor puts them in: a straight quote for curly ones and primes, '-' or "--" for
// dashes, "..." for an ellipsis, a blank for the special spaces, "*" for a bullet, "(c)",
// "(R)" and "(TM)". Empty for every other code point.
std::string_view PlainStandIn(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes one UTF-8 sequence at `pos`, advancing it; invalid bytes give U+FFFD.
char32_t NextUtf8(std::string_view text, std::size_t& pos);

// Code page 437 text to UTF-8 and back (characters the code page lacks become '?').
std::string Utf8OfCp437(std::string_view text);
std::string Cp437OfUtf8(std::string_view text);
