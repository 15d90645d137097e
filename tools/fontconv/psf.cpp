// SPDX-License-Identifier: MIT
#include "tools/fontconv/psf.h"

namespace psf {
namespace {

// Does no bounds check: the caller makes sure that four bytes exist at `at`. The casts come before
// the shifts so the top byte cannot land in the sign bit of an int. Bytes 72 B5 4A 86 give
// 0x864AB572.
std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void ReadGlyphs(Font& font, const std::vector<std::uint8_t>& d, std::size_t at, std::size_t count) {
  const std::size_t size = static_cast<std::size_t>(font.height * font.bytesPerRow);
  // Data beyond the glyphs is no error, since the Unicode table may follow. 256 glyphs of 16 bytes
  // from offset 4 need 4100 bytes.
  if (at + count * size > d.size()) throw Error("truncated glyph data");
  for (std::size_t i = 0; i < count; ++i) {
    const auto* first = d.data() + at + i * size;
    font.glyphs.emplace_back(first, first + size);
  }
}

// emplace keeps an existing entry, so when several glyphs list the same code point the first one
// has it.
void Map(Font& font, char32_t cp, std::size_t glyph) { font.glyphOf.emplace(cp, glyph); }

// PSF1 table: per glyph, 16-bit little-endian code points up to 0xFFFF; 0xFFFE starts
// the glyph's sequences.
void ReadPsf1Table(Font& font, const std::vector<std::uint8_t>& d, std::size_t at) {
  // The table has no count of its own and is read for as many glyphs as are loaded, so ReadGlyphs
  // must have run. `at` carries on from one glyph's list to the next.
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    // Once set, this holds until the glyph's terminator, so single code points must come before
    // the sequences to be mapped.
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) throw Error("truncated Unicode table");
      const char32_t value = d[at] | static_cast<char32_t>(d[at + 1]) << 8;
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        inSequence = true;
        continue;
      }
      if (!inSequence) Map(font, value, glyph);
    }
  }
}

// PSF2 table: per glyph, UTF-8 code points up to 0xFF; 0xFE starts a sequence.
void ReadPsf2Table(Font& font, const std::vector<std::uint8_t>& d, std::size_t at) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    bool inSequence = false;
    for (;;) {
      if (at >= d.size()) throw Error("truncated Unicode table");
      const std::uint8_t lead = d[at];
      // Neither 0xFF nor 0xFE occurs in UTF-8, so both are tested before the byte is taken as the
      // lead of a code point.
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        ++at;
        inSequence = true;
        continue;
      }
      // `extra` is the number of continuation bytes, and the mask strips the length marker from
      // the lead. For E2 94 80, extra is 2, the mask 0x0F leaves 2, and the loop builds 0x94, then
      // 0x2500.
      int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
      char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
      if (at + static_cast<std::size_t>(extra) >= d.size()) throw Error("truncated UTF-8");
      for (int i = 1; i <= extra; ++i) cp = cp << 6 | (d[at + static_cast<std::size_t>(i)] & 0x3F);
      at += static_cast<std::size_t>(extra) + 1;
      if (!inSequence) Map(font, cp, glyph);
    }
  }
}

}  // namespace

Font Parse(const std::vector<std::uint8_t>& d) {
  Font font;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const std::uint8_t mode = d[2];
    font.width = 8;
    font.height = d[3];
    font.bytesPerRow = 1;
    const std::size_t count = (mode & 0x01) ? 512 : 256;
    ReadGlyphs(font, d, 4, count);
    // Either of these mode bits announces a table, which starts right after the glyphs: at 4 + 256
    // * 16 = 4100 for 256 glyphs of height 16.
    if (mode & 0x06) ReadPsf1Table(font, d, 4 + count * static_cast<std::size_t>(font.height));
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    // Glyph data is located by the header's own size field, so a header longer than 32 bytes is
    // skipped correctly.
    const std::uint32_t headerSize = Le32(d, 8);
    const std::uint32_t flags = Le32(d, 12);
    const std::uint32_t count = Le32(d, 16);
    const std::uint32_t charSize = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    font.width = static_cast<int>(Le32(d, 28));
    // Rows are padded to whole bytes: a width of 12 gives (12 + 7) / 8 = 2.
    font.bytesPerRow = (font.width + 7) / 8;
    // ReadGlyphs steps by height times bytesPerRow while the table offset below uses charSize; the
    // two must agree or the table would be read from the wrong place.
    if (charSize != static_cast<std::uint32_t>(font.height * font.bytesPerRow))
      throw Error("inconsistent PSF2 glyph size");
    ReadGlyphs(font, d, headerSize, count);
    if (flags & 0x01) ReadPsf2Table(font, d, headerSize + count * charSize);
  } else {
    throw Error("not a PSF1 or PSF2 font (decompress .gz files first)");
  }
  return font;
}

}  // namespace psf
