// SPDX-License-Identifier: MIT
// The small built-in tables: gauge glyph parts, section codes and menu labels.
#include "resources/resources.h"

namespace {

template <std::size_t N>
constexpr ShortString<N> Label(std::string_view text) {
  ShortString<N> s;
  s.assign(text);
  return s;
}

}  // namespace

// Entry k has the k leftmost pixels set.
const std::array<std::uint8_t, 8> GaugeRowPatterns = {0x00, 0x80, 0xC0, 0xE0,
                                                      0xF0, 0xF8, 0xFC, 0xFE};

// Four thin lines: scan lines 4, 6, 7 and 9.
const GlyphBitmap GaugeFullGlyph = {{0, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0}};

const std::array<ShortString<4>, 4> SectionCodes = {Label<4>("EDIT"), Label<4>("ARTI"),
                                                    Label<4>("REVI"), Label<4>("INTE")};

const std::array<ShortString<10>, 5> MenuLabels = {Label<10>("Editorials"), Label<10>(" Articles "),
                                                   Label<10>("  Reviews "), Label<10>("  Artwork "),
                                                   Label<10>("Interviews")};

static_assert(sizeof(SectionCodes) == 20);
static_assert(sizeof(MenuLabels) == 55);
