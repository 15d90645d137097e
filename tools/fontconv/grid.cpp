// SPDX-License-Identifier: MIT
#include "tools/fontconv/grid.h"

#include <ostream>
#include <sstream>

#include "platform/input_file.h"
#include "platform/printable.h"

namespace grid {

// Both ends are included and each code indexes the glyph table directly, so the caller keeps them
// within 0 to kCodes - 1.
void Dump(std::ostream& out, const bdf::Font& font, int first, int last) {
  for (int code = first; code <= last; ++code) {
    out << "code " << code;
    // The character is there for the person editing: Read takes only the keyword and the number
    // from this line and ignores the rest.
    if (code > 32 && code < 127) out << ' ' << static_cast<char>(code);
    out << '\n';
    for (std::uint8_t row : font.glyphs[static_cast<std::size_t>(code)]) {
      for (int bit = 7; bit >= 0; --bit) out << (((row >> bit) & 1) ? '#' : '.');
      out << '\n';
    }
    out << '\n';
  }
}

std::map<int, bdf::Glyph> Read(const std::string& path) {
  std::string why;
  std::istringstream in(files::ReadRegularText(path, files::kMostInputBytes, why));
  // An empty `why` counts as success, so an empty file gives an empty map, not an error.
  if (!why.empty()) throw bdf::Error(Printable(path) + ": " + why);
  std::map<int, bdf::Glyph> glyphs;
  std::string line;
  int lineNumber = 0;
  const auto fail = [&](const std::string& message) {
    throw bdf::Error(path + ":" + std::to_string(lineNumber) + ": " + message);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string keyword;
    // A bare "code" line leaves -1 in place and is rejected below.
    int code = -1;
    words >> keyword >> code;
    if (keyword != "code" || code < 0 || code >= bdf::kCodes) fail("expected \"code N\"");
    bdf::Glyph glyph{};
    for (int row = 0; row < bdf::kHeight; ++row) {
      if (!std::getline(in, line)) fail("grid ends inside a glyph");
      ++lineNumber;
      // Only the first 8 characters are read, so anything after them is ignored. A blank or short
      // line inside a glyph is an error, unlike between glyphs.
      if (line.size() < 8) fail("a grid line needs 8 cells");
      std::uint8_t bits = 0;
      for (int column = 0; column < 8; ++column) {
        const char c = line[static_cast<std::size_t>(column)];
        if (c != '#' && c != '.') fail("grid cells are '#' or '.'");
        // Column 0 is the top bit: "#......#" gives 0x80 | 0x01 = 0x81.
        if (c == '#') bits = static_cast<std::uint8_t>(bits | (0x80 >> column));
      }
      glyph[static_cast<std::size_t>(row)] = bits;
    }
    // When a code appears twice, the later grid wins.
    glyphs[code] = glyph;
  }
  return glyphs;
}

}  // namespace grid
