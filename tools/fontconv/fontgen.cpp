// SPDX-License-Identifier: MIT
// fontgen: makes and edits the decorative fonts.
//
//   fontgen make STYLE SYSTEM.bdf OUT.bdf   start a font from the system font
//   fontgen dump FONT.bdf FIRST [LAST]      print glyphs as grids (see grid.h)
//   fontgen patch FONT.bdf GRIDS.txt        replace the glyphs given in a grid file
//   fontgen accents FONT.bdf SYSTEM.bdf      rebuild the accented small letters
//
// STYLE is razorline (thinned), hollow (thinned, narrowed, outlined), slab (emboldened) or
// gothic (emboldened, the base for the hand-drawn blackletter). `make`
// transforms codes 33-175 and 224-254; codes 0-32, 176-223 and 255 keep the system glyphs,
// and `patch` refuses to change them, so box and block art looks the same in every font.
// `accents` puts the font's own small letter under the system font's accent for each
// accented small letter of codes 128-164, so hand-drawn letters carry over to them.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "platform/standard_streams.h"
#include "tools/fontc/bdf.h"
#include "tools/fontconv/grid.h"
#include "tools/fontconv/transforms.h"

namespace {

using Transform = std::function<bdf::Glyph(const bdf::Glyph&)>;

const std::map<std::string, std::pair<std::string, Transform>>& Styles() {
  using namespace transforms;
  static const std::map<std::string, std::pair<std::string, Transform>> styles = {
      {"razorline", {"Razorline Prime", [](const bdf::Glyph& g) { return Thin(g); }}},
      {"hollow", {"Hollow Circuit", [](const bdf::Glyph& g) { return Outline(Narrow(Thin(g))); }}},
      {"slab", {"Sl4bb3d Bl0x", [](const bdf::Glyph& g) { return Embolden(g); }}},
      {"gothic", {"Cr0wn GoTHiKa", [](const bdf::Glyph& g) { return Embolden(g); }}},
  };
  return styles;
}

// Codes whose glyphs are shared by every font.
bool IsSystemCode(int code) { return code <= 32 || (code >= 176 && code <= 223) || code == 255; }

int Make(const std::string& style, const std::string& systemPath, const std::string& outPath) {
  const auto found = Styles().find(style);
  if (found == Styles().end()) {
    std::fprintf(stderr, "fontgen: unknown style %s\n", style.c_str());
    return 2;
  }
  const bdf::Font system = bdf::Read(systemPath);
  bdf::Font font = system;
  font.name = found->second.first;
  for (int code = 0; code < bdf::kCodes; ++code)
    if (!IsSystemCode(code))
      font.glyphs[static_cast<std::size_t>(code)] =
          found->second.second(system.glyphs[static_cast<std::size_t>(code)]);
  bdf::Write(outPath, font, "");
  return 0;
}

int Patch(const std::string& fontPath, const std::string& gridPath) {
  bdf::Font font = bdf::Read(fontPath);
  for (const auto& [code, glyph] : grid::Read(gridPath)) {
    if (IsSystemCode(code)) {
      std::fprintf(stderr, "fontgen: code %d keeps the system glyph in every font\n", code);
      return 1;
    }
    font.glyphs[static_cast<std::size_t>(code)] = glyph;
  }
  bdf::Write(fontPath, font, "");
  return 0;
}

// The accented letters of code page 437 and their base letters. For 'i' only the font's
// dotless stem is used.
struct Accented {
  int code;
  char base;
};
constexpr Accented kAccented[] = {
    {128, 'C'}, {129, 'u'}, {130, 'e'}, {131, 'a'}, {132, 'a'}, {133, 'a'}, {134, 'a'}, {135, 'c'},
    {136, 'e'}, {137, 'e'}, {138, 'e'}, {139, 'i'}, {140, 'i'}, {141, 'i'}, {142, 'A'}, {143, 'A'},
    {144, 'E'}, {147, 'o'}, {148, 'o'}, {149, 'o'}, {150, 'u'}, {151, 'u'}, {152, 'y'}, {153, 'O'},
    {154, 'U'}, {160, 'a'}, {161, 'i'}, {162, 'o'}, {163, 'u'}, {164, 'n'}, {165, 'N'},
};
constexpr int kSystemXHeightTop = 5;    // first scan line of the system font's small letters
constexpr int kAccentedCapitalTop = 3;  // accented capitals start here, below the accent
constexpr int kBaseline = 12;           // first scan line below the baseline

int FirstInkRow(const bdf::Glyph& glyph) {
  for (int r = 0; r < bdf::kHeight; ++r)
    if (glyph[static_cast<std::size_t>(r)] != 0) return r;
  return bdf::kHeight;
}

// Moves the top of a capital down to `top` by dropping scan lines that repeat the line
// below them (the middle of stems), lowest first, so the letter keeps its baseline.
bdf::Glyph Shorten(const bdf::Glyph& capital, int top) {
  bdf::Glyph glyph = capital;
  for (int drops = top - FirstInkRow(glyph); drops > 0; --drops) {
    int repeat = -1;
    for (int r = kBaseline - 2; r > FirstInkRow(glyph) && repeat < 0; --r)
      if (glyph[static_cast<std::size_t>(r)] == glyph[static_cast<std::size_t>(r - 1)]) repeat = r;
    if (repeat < 0) repeat = (FirstInkRow(glyph) + kBaseline) / 2;
    for (int r = repeat; r > 0; --r)
      glyph[static_cast<std::size_t>(r)] = glyph[static_cast<std::size_t>(r - 1)];
    glyph[0] = 0;
  }
  return glyph;
}

// Each accented letter: the font's own base letter under the system font's accent. Small
// letters keep their x-height and the accent is raised when the font's letters are taller;
// capitals are shortened to make room for it; cedillas come from below the system baseline.
int Accents(const std::string& fontPath, const std::string& systemPath) {
  bdf::Font font = bdf::Read(fontPath);
  const bdf::Font system = bdf::Read(systemPath);
  const int xTop = FirstInkRow(font.glyphs['x']);
  const int raise = std::max(0, kSystemXHeightTop - xTop);
  for (const Accented& a : kAccented) {
    const bdf::Glyph& base = font.glyphs[static_cast<unsigned char>(a.base)];
    const bdf::Glyph& marked = system.glyphs[static_cast<std::size_t>(a.code)];
    const bool capital = a.base >= 'A' && a.base <= 'Z';
    const bool cedilla = a.base == 'c' || a.base == 'C';
    bdf::Glyph glyph{};
    if (cedilla) {
      // The letter as it is, the system cedilla below it (one line lower for letters that
      // reach down to the baseline row).
      const int shift = base[static_cast<std::size_t>(kBaseline)] != 0 ? 1 : 0;
      glyph = base;
      for (int r = kBaseline; r + shift < bdf::kHeight; ++r)
        glyph[static_cast<std::size_t>(r + shift)] |= marked[static_cast<std::size_t>(r)];
    } else if (capital) {
      glyph = Shorten(base, kAccentedCapitalTop);
      for (int r = 0; r < kAccentedCapitalTop; ++r)
        glyph[static_cast<std::size_t>(r)] |= marked[static_cast<std::size_t>(r)];
    } else {
      for (int r = xTop; r < bdf::kHeight; ++r)
        glyph[static_cast<std::size_t>(r)] = base[static_cast<std::size_t>(r)];
      for (int r = raise; r < kSystemXHeightTop; ++r)
        glyph[static_cast<std::size_t>(r - raise)] |= marked[static_cast<std::size_t>(r)];
    }
    font.glyphs[static_cast<std::size_t>(a.code)] = glyph;
  }
  bdf::Write(fontPath, font, "");
  return 0;
}

}  // namespace

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "make" && argc == 5) return Make(argv[2], argv[3], argv[4]);
    if (command == "patch" && argc == 4) return Patch(argv[2], argv[3]);
    if (command == "accents" && argc == 4) return Accents(argv[2], argv[3]);
    if (command == "dump" && (argc == 4 || argc == 5)) {
      const int first = std::stoi(argv[3]);
      const int last = argc == 5 ? std::stoi(argv[4]) : first;
      if (first < 0 || last >= bdf::kCodes || first > last) throw bdf::Error("bad code range");
      grid::Dump(std::cout, bdf::Read(argv[2]), first, last);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: error: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: fontgen make STYLE SYSTEM.bdf OUT.bdf\n"
               "       fontgen dump FONT.bdf FIRST [LAST]\n"
               "       fontgen patch FONT.bdf GRIDS.txt\n"
               "       fontgen accents FONT.bdf SYSTEM.bdf\n");
  return 2;
}

int main(int argc, char** argv) { return files::FinishStandardStreams(Run(argc, argv), "fontgen"); }
