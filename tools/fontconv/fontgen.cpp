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
bool IsSystemCode(int code) {
  return code <= 32 || (code >= 176 && code <= 223) || code == 255;
}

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

// The accented small letters of code page 437 and their base letters. 'i' stands for the
// dotless stem of the font's i.
struct Accented {
  int code;
  char base;
};
constexpr Accented kAccented[] = {
    {129, 'u'}, {130, 'e'}, {131, 'a'}, {132, 'a'}, {133, 'a'}, {134, 'a'}, {135, 'c'}, {136, 'e'},
    {137, 'e'}, {138, 'e'}, {139, 'i'}, {140, 'i'}, {141, 'i'}, {147, 'o'}, {148, 'o'}, {149, 'o'},
    {150, 'u'}, {151, 'u'}, {152, 'y'}, {160, 'a'}, {161, 'i'}, {162, 'o'}, {163, 'u'}, {164, 'n'},
};
constexpr int kSystemXHeightTop = 5;  // first scan line of the system font's small letters
constexpr int kBaseline = 12;         // first scan line below the baseline

int FirstInkRow(const bdf::Glyph& glyph) {
  for (int r = 0; r < bdf::kHeight; ++r)
    if (glyph[static_cast<std::size_t>(r)] != 0) return r;
  return bdf::kHeight;
}

// Each accented letter: the font's base letter from its x-height down, the system accent
// above it (raised when the font's letters are taller), and for the cedilla the system's
// marks below the baseline.
int Accents(const std::string& fontPath, const std::string& systemPath) {
  bdf::Font font = bdf::Read(fontPath);
  const bdf::Font system = bdf::Read(systemPath);
  const int xTop = FirstInkRow(font.glyphs['x']);
  const int raise = std::max(0, kSystemXHeightTop - xTop);
  for (const Accented& a : kAccented) {
    const bdf::Glyph& base = font.glyphs[static_cast<std::size_t>(a.base)];
    const bdf::Glyph& marked = system.glyphs[static_cast<std::size_t>(a.code)];
    bdf::Glyph glyph{};
    for (int r = xTop; r < bdf::kHeight; ++r)
      glyph[static_cast<std::size_t>(r)] = base[static_cast<std::size_t>(r)];
    for (int r = raise; r < kSystemXHeightTop; ++r)
      glyph[static_cast<std::size_t>(r - raise)] |= marked[static_cast<std::size_t>(r)];
    if (a.base == 'c')
      for (int r = kBaseline; r < bdf::kHeight; ++r)
        glyph[static_cast<std::size_t>(r)] |= marked[static_cast<std::size_t>(r)];
    font.glyphs[static_cast<std::size_t>(a.code)] = glyph;
  }
  bdf::Write(fontPath, font, "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
