// SPDX-License-Identifier: MIT
#include "tools/scene/magazine_look.h"

#include <algorithm>

#include "platform/rom_font.h"
#include "platform/vga.h"
#include "resources/resources.h"

// Keeps a 16-line font as one flat run of bytes, glyph after glyph, so code c starts at byte c *
// 16, and converts between that run and the separate glyph arrays of a BDF font.
formats::Font MagazineFont(int number) {
  formats::Font font = formats::SystemFont();
  if (number < 1 || number > 5) return font;
  const FontTable& table = FontTables[static_cast<std::size_t>(number - 1)];
  for (int code = 33; code < 256; ++code) {
    if (code == 198 || code == 199) continue;
    // The table begins at code 33: code 65 is read from byte 512 and written at byte 1040.
    std::copy_n(table.begin() + (code - 33) * 16, 16, font.glyphs.begin() + code * 16);
  }
  return font;
}

formats::Font FontOfBdf(const bdf::Font& source) {
  formats::Font font;
  for (const bdf::Glyph& glyph : source.glyphs)
    font.glyphs.insert(font.glyphs.end(), glyph.begin(), glyph.end());
  return font;
}

bdf::Font BdfOfFont(const formats::Font& font, const std::string& name) {
  bdf::Font out;
  out.name = name;
  // The count comes from the BDF side, so `font` must hold 16 bytes for each slot there.
  for (std::size_t code = 0; code < out.glyphs.size(); ++code)
    std::copy_n(font.glyphs.begin() + static_cast<std::ptrdiff_t>(code * 16), 16,
                out.glyphs[code].begin());
  return out;
}
