// SPDX-License-Identifier: MIT
#include "formats/psf.h"

#include <algorithm>
#include <map>

#include "platform/cp437.h"

namespace formats {

namespace {

// Reads PSF1 and PSF2 fonts into 256 glyphs in code page 437 order and writes such fonts back as
// PSF2. ReadPsf checks the header and cuts the file into a glyph area and a table, the matching
// table reader fills the code point map in Glyphs, and InCodePageOrder copies one glyph per code
// into the result. Glyphs only views the caller's bytes, while the returned font owns its own. An
// unusable header returns at once with an empty font and a reason; a glyph area cut short still
// gives a font.
constexpr std::uint32_t kPsf2Magic = 0x864AB572u;
constexpr std::size_t kPsf2HeaderBytes = 32;
constexpr std::uint32_t kMaxGlyphs = 65536;

// The caller must have checked that four bytes exist at `at`. Each byte is widened before its
// shift, so a top byte of 0x80 or more never reaches an int's sign bit.
std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The glyphs of a file, in file order, and which code points the table gives each.
struct Glyphs {
  int height = 0;
  std::size_t count = 0;                // glyphs present in the file
  std::span<const std::uint8_t> bytes;  // count x height
  // Filled with emplace, which keeps an existing entry, so the first glyph to list a code point
  // wins.
  std::map<char32_t, std::size_t> glyphOf;
  bool hasTable = false;
};

// PSF2 table entries: UTF-8 code points, 0xFE before sequences (skipped), 0xFF ends a glyph.
void ReadPsf2Table(std::span<const std::uint8_t> d, Glyphs& g) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < g.count && at < d.size(); ++glyph) {
    // Holds until the glyph's 0xFF: after the first 0xFE the code points are still consumed but no
    // longer recorded.
    bool sequence = false;
    while (at < d.size()) {
      const std::uint8_t lead = d[at++];
      if (lead == 0xFF) break;
      if (lead == 0xFE) {
        sequence = true;
        continue;
      }
      // The lead byte gives the number of continuation bytes, and the mask keeps its payload bits.
      // E2 96 88: extra is 2, the mask 0x0F leaves 2, then 0x96, then 0x2588.
      const int extra = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
      char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
      for (int i = 0; i < extra && at < d.size(); ++i) cp = cp << 6 | (d[at++] & 0x3F);
      if (!sequence) g.glyphOf.emplace(cp, glyph);
    }
  }
}

// PSF1 table entries: 16-bit code points, 0xFFFE before sequences, 0xFFFF ends a glyph.
void ReadPsf1Table(std::span<const std::uint8_t> d, Glyphs& g) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < g.count && at + 1 < d.size(); ++glyph) {
    bool sequence = false;
    // Both bytes of a value must be present, so an odd last byte is ignored.
    while (at + 1 < d.size()) {
      const char32_t value = static_cast<char32_t>(d[at] | d[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        sequence = true;
        continue;
      }
      if (!sequence) g.glyphOf.emplace(value, glyph);
    }
  }
}

FontReadResult InCodePageOrder(const Glyphs& g, std::string damage) {
  FontReadResult result;
  result.damage = std::move(damage);
  result.font.height = g.height;
  result.font.glyphs.assign(256 * static_cast<std::size_t>(g.height), 0);
  const auto h = static_cast<std::size_t>(g.height);
  int missing = 0;
  int firstMissing = -1;
  for (int code = 0; code < 256; ++code) {
    std::size_t glyph = static_cast<std::size_t>(code);
    // Code 0 takes glyph 0 even with a table, because WritePsf2 lists no code point for it.
    if (g.hasTable && code != 0) {
      const auto found = g.glyphOf.find(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      // The glyph count stands for "not found", so the range test below catches both an unlisted
      // code point and a glyph beyond the file's last.
      glyph = found == g.glyphOf.end() ? g.count : found->second;
    }
    if (glyph >= g.count) {
      if (missing++ == 0) firstMissing = code;
      continue;
    }
    std::copy_n(g.bytes.begin() + static_cast<std::ptrdiff_t>(glyph * h), h,
                result.font.glyphs.begin() +
                    static_cast<std::ptrdiff_t>(code) * static_cast<std::ptrdiff_t>(h));
  }
  // A reason already set, such as a file that ends early, is kept, since it explains the missing
  // glyphs better than their count.
  if (missing > 0 && result.damage.empty())
    result.damage = std::to_string(missing) + " codes have no glyph in the font (the first is " +
                    std::to_string(firstMissing) + "); they are left blank";
  return result;
}

}  // namespace

FontReadResult ReadPsf(std::span<const std::uint8_t> d) {
  Glyphs g;
  std::string damage;
  std::span<const std::uint8_t> table;
  bool psf1 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    psf1 = true;
    g.height = d[3];
    const std::size_t count = (d[2] & 0x01) != 0 ? 512 : 256;
    g.hasTable = (d[2] & 0x06) != 0;
    if (g.height < 1 || g.height > 32)
      return {{}, "the glyph height " + std::to_string(g.height) + " is not 1 to 32"};
    const std::size_t bytes = count * static_cast<std::size_t>(g.height);
    // The division rounds down, dropping a partly present glyph: 1000 bytes after the header at
    // height 16 give 62 glyphs.
    g.count = std::min(count, (d.size() - 4) / static_cast<std::size_t>(g.height));
    if (g.count < count)
      damage = "the file ends after " + std::to_string(g.count) + " of " + std::to_string(count) +
               " glyphs";
    g.bytes = d.subspan(4, g.count * static_cast<std::size_t>(g.height));
    // The table starts after the full glyph area, so it is taken only when no glyph is missing.
    if (g.count == count) table = d.subspan(4 + bytes);
  } else if (d.size() >= kPsf2HeaderBytes && Le32(d, 0) == kPsf2Magic) {
    const std::uint32_t headerSize = Le32(d, 8);
    const std::uint32_t flags = Le32(d, 12);
    const std::uint32_t count = Le32(d, 16);
    const std::uint32_t glyphBytes = Le32(d, 20);
    const std::uint32_t height = Le32(d, 24);
    const std::uint32_t width = Le32(d, 28);
    if (width < 1 || width > 8)
      return {{}, "the glyph width " + std::to_string(width) + " is not 1 to 8"};
    if (height < 1 || height > 32)
      return {{}, "the glyph height " + std::to_string(height) + " is not 1 to 32"};
    // At most 8 pixels wide means one byte per line, so a glyph has as many bytes as lines.
    if (glyphBytes != height) return {{}, "the glyph size does not match the height"};
    // Must come before the subtraction below, which would wrap if the header were larger than the
    // file.
    if (headerSize < kPsf2HeaderBytes || headerSize > d.size())
      return {{}, "the header size is wrong"};
    if (count > kMaxGlyphs) return {{}, "more than " + std::to_string(kMaxGlyphs) + " glyphs"};
    g.height = static_cast<int>(height);
    g.hasTable = (flags & 0x01) != 0;
    const std::size_t available = (d.size() - headerSize) / height;
    g.count = std::min<std::size_t>(count, available);
    if (g.count < count)
      damage = "the file ends after " + std::to_string(g.count) + " of " + std::to_string(count) +
               " glyphs";
    g.bytes = d.subspan(headerSize, g.count * height);
    if (g.count == count) table = d.subspan(headerSize + g.count * height);
  } else {
    return {{}, "not a PSF font (a compressed .psf.gz must be unpacked first)"};
  }
  if (g.hasTable) {
    psf1 ? ReadPsf1Table(table, g) : ReadPsf2Table(table, g);
    // With no table bytes, the glyphs are taken by position; otherwise every code but 0 would
    // count as missing.
    if (table.empty()) g.hasTable = false;
  }
  return InCodePageOrder(g, damage);
}

std::vector<std::uint8_t> WritePsf2(const Font& font) {
  const auto h = static_cast<std::uint32_t>(font.height);
  std::vector<std::uint8_t> out;
  Put32(out, kPsf2Magic);
  Put32(out, 0);
  Put32(out, kPsf2HeaderBytes);
  Put32(out, 1);  // a Unicode table follows
  // The count is fixed at 256, so the loops below must give exactly that many glyphs and table
  // entries, padding with zero bytes or leaving out further glyphs.
  Put32(out, 256);
  Put32(out, h);
  Put32(out, h);
  Put32(out, 8);
  for (std::size_t i = 0; i < 256 * h; ++i)
    out.push_back(i < font.glyphs.size() ? font.glyphs[i] : 0);
  for (int code = 0; code < 256; ++code) {
    // Were U+0020 listed for glyph 0, a reader keeping the first match would give code 32 that
    // glyph.
    if (code != 0) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      out.insert(out.end(), utf8.begin(), utf8.end());
    }
    // Written for code 0 too: entries carry no index, so a missing 0xFF would shift all later ones
    // by a glyph.
    out.push_back(0xFF);
  }
  return out;
}

}  // namespace formats
