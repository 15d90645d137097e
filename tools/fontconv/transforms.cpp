#include "tools/fontconv/transforms.h"

namespace transforms {
namespace {

using Row = std::uint8_t;

Row Byte(unsigned value) { return static_cast<Row>(value & 0xFFu); }

bool Pixel(const bdf::Glyph& g, int row, int column) {
  if (row < 0 || row >= bdf::kHeight || column < 0 || column > 7) return false;
  return (g[static_cast<std::size_t>(row)] >> (7 - column)) & 1u;
}

}  // namespace

bdf::Glyph Thin(const bdf::Glyph& glyph) {
  bdf::Glyph out{};
  for (std::size_t r = 0; r < out.size(); ++r) {
    const unsigned b = glyph[r];
    const unsigned runEnd = b & ~(b << 1) & (b >> 1);  // set, right clear, left set
    out[r] = Byte(b & ~runEnd);
  }
  return out;
}

bdf::Glyph Shear(const bdf::Glyph& glyph, int row) {
  bdf::Glyph out = glyph;
  for (int r = 0; r < row && r < bdf::kHeight; ++r)
    out[static_cast<std::size_t>(r)] = Byte(glyph[static_cast<std::size_t>(r)] >> 1);
  return out;
}

bdf::Glyph Narrow(const bdf::Glyph& glyph) {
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
      if (source < 0 || source >= bdf::kHeight) continue;
      const unsigned b = glyph[static_cast<std::size_t>(source)];
      ring |= b | (b << 1) | (b >> 1);
    }
    out[static_cast<std::size_t>(r)] = Byte(ring & ~static_cast<unsigned>(glyph[static_cast<std::size_t>(r)]));
  }
  return out;
}

bdf::Glyph EmboldenInward(const bdf::Glyph& glyph) {
  bdf::Glyph out{};
  for (std::size_t r = 0; r < out.size(); ++r) {
    const unsigned b = glyph[r];
    out[r] = Byte(b | ((b & 0xF0u) >> 1) | ((b & 0x0Fu) << 1));
  }
  return out;
}

bdf::Glyph ThickenDown(const bdf::Glyph& glyph) {
  bdf::Glyph out = glyph;
  for (int r = 1; r < bdf::kHeight; ++r) {
    const unsigned above = glyph[static_cast<std::size_t>(r - 1)];
    const unsigned here = glyph[static_cast<std::size_t>(r)];
    const unsigned below = r + 1 < bdf::kHeight ? glyph[static_cast<std::size_t>(r + 1)] : 0u;
    // Copy a pixel down only onto a clear pixel that has nothing set below it, so counters
    // one line high stay open.
    out[static_cast<std::size_t>(r)] = Byte(here | (above & ~here & ~below));
  }
  return out;
}

}  // namespace transforms
