// SPDX-License-Identifier: MIT
#include "resources/load_font.h"

#include <cstring>

#include "platform/memory.h"
#include "platform/video.h"
#include "resources/resources.h"

namespace {
// Replaces glyphs in font memory from a built-in table, going through a temporary block and
// leaving the two reserved codes as they are.
constexpr int kFirstCode = 33;
bool Reserved(int code) { return code == 198 || code == 199; }
}  // namespace

void LoadFont(std::uint8_t fontNumber) {
  if (fontNumber < 1 || fontNumber > 5) return;
  const FontTable& table = FontTables[fontNumber - 1u];
  std::uint8_t* staging = AllocBlock(static_cast<std::uint16_t>(sizeof(FontTable)));
  // The table starts at code 33 with 16 bytes a glyph, so code 65 is at 32 * 16 = 512. The block
  // keeps this layout, with the reserved slots unfilled.
  for (int code = kFirstCode; code <= 255; ++code)
    if (!Reserved(code))
      std::memcpy(staging + (code - kFirstCode) * 16, table.data() + (code - kFirstCode) * 16, 16);
  for (int code = kFirstCode; code <= 255; ++code) {
    if (Reserved(code)) continue;
    GlyphBitmap glyph;
    std::memcpy(glyph.lines.data(), staging + (code - kFirstCode) * 16, 16);
    WriteGlyph(static_cast<std::uint8_t>(code), glyph);
  }
  FreeBlock(staging, static_cast<std::uint16_t>(sizeof(FontTable)));
}
