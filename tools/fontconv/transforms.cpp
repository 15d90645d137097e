// SPDX-License-Identifier: MIT
#include "tools/fontconv/transforms.h"

namespace transforms {
namespace {

using Row = std::uint8_t;

Row Byte(unsigned value) { return static_cast<Row>(value & 0xFFu); }

// Positions outside the cell read as clear, so callers can probe past an edge.
bool Pixel(const bdf::Glyph& g, int row, int column) {
  if (row < 0 || row >= bdf::kHeight || column < 0 || column > 7) return false;
  return (g[static_cast<std::size_t>(row)] >> (7 - column)) & 1u;
}

}  // namespace

bdf::Glyph Thin(const bdf::Glyph& glyph) {
  bdf::Glyph out{};
  for (std::size_t r = 0; r < out.size(); ++r) {
    const unsigned b = glyph[r];
    // For 0x18 (columns 3 and 4) this is 0x08, the right pixel, and the row becomes 0x10. A lone
    // pixel has no left neighbour and is kept.
    const unsigned runEnd = b & ~(b << 1) & (b >> 1);  // set, right clear, left set
    out[r] = Byte(b & ~runEnd);
  }
  return out;
}

bdf::Glyph Narrow(const bdf::Glyph& glyph) {
  // Indexed by source column. Columns 0-2 move one to the right and the others stay, so a row of
  // 0xC0 becomes 0x60.
  static constexpr int kTarget[8] = {1, 2, 3, 3, 4, 5, 6, 7};
  bdf::Glyph out{};
  for (int r = 0; r < bdf::kHeight; ++r)
    for (int c = 0; c < 8; ++c)
      if (Pixel(glyph, r, c))
        out[static_cast<std::size_t>(r)] =
            Byte(out[static_cast<std::size_t>(r)] | (0x80u >> kTarget[c]));
  return out;
}

bdf::Glyph Outline(const bdf::Glyph& glyph) {
  bdf::Glyph out{};
  for (int r = 0; r < bdf::kHeight; ++r) {
    unsigned ring = 0;
    for (int dr = -1; dr <= 1; ++dr) {
      const int source = r + dr;
      // The ring is cut off at the top and bottom of the cell, so ink in the first or last scan
      // line has no outline beyond it.
      if (source < 0 || source >= bdf::kHeight) continue;
      const unsigned b = glyph[static_cast<std::size_t>(source)];
      // The left shift can reach bit 8, which Byte drops. A lone pixel 0x10 spreads to 0x38 here
      // and in the rows next to it; taking the glyph away leaves 0x28 in its own row.
      ring |= b | (b << 1) | (b >> 1);
    }
    out[static_cast<std::size_t>(r)] =
        Byte(ring & ~static_cast<unsigned>(glyph[static_cast<std::size_t>(r)]));
  }
  return out;
}

bdf::Glyph Embolden(const bdf::Glyph& glyph) {
  constexpr int kLastColumn = 6;
  bdf::Glyph out{};
  for (int r = 0; r < bdf::kHeight; ++r) {
    // Runs are found in the original glyph but room is tested in `grown`, so a pixel just added to
    // one stroke counts when the next is widened.
    unsigned grown = glyph[static_cast<std::size_t>(r)];
    const auto set = [&](int c) { return c >= 0 && c <= 7 && ((grown >> (7 - c)) & 1u); };
    for (int start = 0; start < 8;) {
      if (!Pixel(glyph, r, start)) {
        ++start;
        continue;
      }
      int end = start;
      while (end + 1 < 8 && Pixel(glyph, r, end + 1)) ++end;
      if (end - start < 2) {
        // Two clear columns are needed: one for the new pixel and one to remain as the gap.
        const bool canLeft = start >= 1 && !set(start - 1) && !set(start - 2);
        const bool canRight = end + 1 <= kLastColumn && !set(end + 1) && !set(end + 2);
        // True when the run's centre lies left of the cell's middle. Columns 1-2 sum to 3 and grow
        // left, 0x60 to 0xE0; columns 3-4 sum to 7 and grow right, 0x18 to 0x1C. With no room on
        // either side the run stays as it is.
        const bool preferLeft = start + end < 7;
        if (canLeft && (preferLeft || !canRight)) {
          grown |= 0x80u >> (start - 1);
        } else if (canRight) {
          grown |= 0x80u >> (end + 1);
        }
      }
      start = end + 1;
    }
    out[static_cast<std::size_t>(r)] = Byte(grown);
  }
  return out;
}

}  // namespace transforms
