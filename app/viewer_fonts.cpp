// SPDX-License-Identifier: MIT
#include "app/viewer_fonts.h"

#include <algorithm>
#include <cctype>

#include "app/code_page_glyphs.h"
#include "formats/code_pages.h"
#include "platform/cp437.h"
#include "platform/rom_font.h"

namespace {

// The IBM fonts by their SAUCE names, and their heights on the VGA's 400 lines.
struct IbmFont {
  const char* name;
  // Reaches a FontChoice only when `had` is true, so the 19 of IBM VGA25G is not used to index a
  // font.
  int height;
  bool had;  // false: shown in the 16-line font
};
// The order of entries does not matter, since ChooseFont compares all of them and keeps the
// longest match.
constexpr IbmFont kIbmFonts[] = {
    {"IBM VGA", 16, true}, {"IBM VGA50", 8, true}, {"IBM VGA25G", 19, false},
    {"IBM EGA", 14, true}, {"IBM EGA43", 8, true},
};

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           // tolower is undefined for negative values, which a plain char above 127 may be.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

const std::uint8_t* RomGlyph(int height, int code) {
  // Glyphs lie one after another, `height` bytes each: code 65 at 14 lines starts at byte 910.
  const std::size_t at = static_cast<std::size_t>(code * height);
  if (height == 8) return RomFont8.data() + at;
  if (height == 14) return RomFont14.data() + at;
  return RomFont.data() + at;
}

const std::uint8_t* ShippedGlyph(int height, char32_t codePoint) {
  const std::span<const CodePageGlyph> glyphs = CodePageGlyphs();
  // The binary search relies on the table's increasing code points. It finds the first entry not
  // below the one wanted, which may be a different one, hence the equality test after it.
  const auto found =
      std::lower_bound(glyphs.begin(), glyphs.end(), codePoint,
                       [](const CodePageGlyph& g, char32_t cp) { return g.codePoint < cp; });
  if (found == glyphs.end() || found->codePoint != codePoint) return nullptr;
  if (height == 8) return found->lines8.data();
  if (height == 14) return found->lines14.data();
  return found->lines16.data();
}

}  // namespace

FontChoice ChooseFont(const std::string& sauceFontName) {
  FontChoice choice;
  choice.name = "IBM VGA";
  if (sauceFontName.empty()) return choice;
  // The longest IBM name the font name starts with, then an optional code page.
  const IbmFont* ibm = nullptr;
  // "IBM VGA50 866" starts with both "IBM VGA" and "IBM VGA50"; taking the shorter would leave "50
  // 866", which is no code page.
  for (const IbmFont& font : kIbmFonts)
    if (StartsWithNoCase(sauceFontName, font.name) &&
        (ibm == nullptr || std::string(font.name).size() > std::string(ibm->name).size()))
      ibm = &font;
  if (ibm != nullptr) {
    const std::string rest = sauceFontName.substr(std::string(ibm->name).size());
    int page = 437;
    bool pageKnown = true;
    if (rest.empty()) {
    } else if (rest.size() >= 2 && rest[0] == ' ' &&
               rest.find_first_not_of("0123456789", 1) == std::string::npos && rest.size() <= 5) {
      // The tests above leave a space and one to four digits, so stoi always has a number and
      // cannot overflow: " 866" gives 866.
      page = std::stoi(rest.substr(1));
      const std::vector<int> known = formats::CodePageNumbers();
      pageKnown = std::find(known.begin(), known.end(), page) != known.end();
    } else {
      // Other text after the IBM name counts as an unknown page: the family is kept, the page
      // falls back to 437 and a note says so.
      pageKnown = false;
    }
    if (!pageKnown) page = 437;
    choice.height = ibm->had ? ibm->height : 16;
    choice.codePage = page;
    const std::string family = ibm->had ? ibm->name : "IBM VGA";
    choice.name = family + (page == 437 ? "" : " " + std::to_string(page));
    if (!ibm->had || !pageKnown)
      choice.note = "its font " + Utf8OfCp437(sauceFontName) + " is shown in " + choice.name;
    return choice;
  }
  // No IBM name matched: "Amiga Topaz 2+" becomes IBM VGA at 16 lines, a C64 name IBM VGA50 at 8.
  const bool eightLines =
      StartsWithNoCase(sauceFontName, "C64") || StartsWithNoCase(sauceFontName, "Atari");
  choice.height = eightLines ? 8 : 16;
  choice.name = eightLines ? "IBM VGA50" : "IBM VGA";
  choice.note = "its font " + Utf8OfCp437(sauceFontName) + " is shown in " + choice.name;
  return choice;
}

std::vector<std::uint8_t> ChosenGlyphs(const FontChoice& choice) {
  const int height = choice.height;
  // Starts all zero, so codes skipped below, or without a glyph in either source, stay blank.
  std::vector<std::uint8_t> glyphs(static_cast<std::size_t>(256 * height), 0);
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t* lines = nullptr;
    // The lower 128 codes come from the adapter's font whatever the page.
    if (code < 128 || choice.codePage == 437) {
      lines = RomGlyph(height, code);
    } else {
      const char32_t cp =
          formats::CodePageToUnicode(choice.codePage, static_cast<std::uint8_t>(code));
      if (cp == 0) continue;
      // The adapter's own drawing is preferred; the shipped table is searched just for characters
      // code page 437 lacks.
      const auto in437 = UnicodeToCp437(cp);
      lines = in437 ? RomGlyph(height, *in437) : ShippedGlyph(height, cp);
    }
    if (lines != nullptr)
      std::copy_n(lines, height, glyphs.begin() + static_cast<std::ptrdiff_t>(code * height));
  }
  return glyphs;
}
