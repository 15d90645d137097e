// SPDX-License-Identifier: MIT
// The compiled font tables: complete glyphs, shared box-drawing shapes, and the adapter's
// power-on font matching the system font.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstddef>
#include <span>
#include <string>

#include "platform/rom_font.h"
#include "resources/resources.h"

namespace {

constexpr int kFirstCode = 33;
constexpr std::size_t kSystemFont = 4;

std::span<const std::uint8_t, 16> TableGlyph(const FontTable& table, int code) {
  return std::span<const std::uint8_t, 16>(table.data() + (code - kFirstCode) * 16, 16);
}

std::span<const std::uint8_t, 16> RomGlyph(int code) {
  return std::span<const std::uint8_t, 16>(RomFont.data() + code * 16, 16);
}

bool IsBlank(std::span<const std::uint8_t, 16> glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

bool Same(std::span<const std::uint8_t, 16> a, std::span<const std::uint8_t, 16> b) {
  return std::equal(a.begin(), a.end(), b.begin());
}

// Every printable code has ink in every font; only the no-break space (255) is blank.
TEST(FontTables, EveryFontHasAGlyphForEveryCode) {
  for (std::size_t font = 0; font < FontTables.size(); ++font)
    for (int code = kFirstCode; code <= 254; ++code)
      EXPECT_FALSE(IsBlank(TableGlyph(FontTables[font], code)))
          << "font " << font + 1 << " code " << code;
}

// Shading, box drawing and blocks look the same whichever font is loaded, so art stays whole.
TEST(FontTables, ShadingAndBoxDrawingAreTheSystemShapesInEveryFont) {
  for (std::size_t font = 0; font < kSystemFont; ++font)
    for (int code = 176; code <= 223; ++code)
      EXPECT_TRUE(
          Same(TableGlyph(FontTables[font], code), TableGlyph(FontTables[kSystemFont], code)))
          << "font " << font + 1 << " code " << code;
}

// Shades cover a quarter, a half and three quarters of the cell in patterns that repeat every
// two lines; the blocks are exact halves, so double-height half-block art has even rows.
TEST(FontTables, ShadesAndBlocksHaveTheirCoverageInEveryFont) {
  struct Shade {
    int code;
    int pixelsPerLine;
  };
  struct Block {
    int code;
    std::uint8_t topHalf;     // lines 0-7
    std::uint8_t bottomHalf;  // lines 8-15
  };
  constexpr Shade kShades[] = {{176, 2}, {177, 4}, {178, 6}};
  constexpr Block kBlocks[] = {{219, 0xFF, 0xFF},
                               {220, 0x00, 0xFF},
                               {221, 0xF0, 0xF0},
                               {222, 0x0F, 0x0F},
                               {223, 0xFF, 0x00}};
  for (std::size_t font = 0; font < FontTables.size(); ++font) {
    for (const Shade& shade : kShades) {
      const auto glyph = TableGlyph(FontTables[font], shade.code);
      for (int line = 0; line < 16; ++line) {
        EXPECT_EQ(std::popcount(glyph[line]), shade.pixelsPerLine)
            << "font " << font + 1 << " code " << shade.code << " line " << line;
        if (line >= 2) {
          EXPECT_EQ(glyph[line], glyph[line - 2]) << shade.code << " line " << line;
        }
      }
      EXPECT_NE(glyph[0], glyph[1]) << "font " << font + 1 << " code " << shade.code;
    }
    for (const Block& block : kBlocks) {
      const auto glyph = TableGlyph(FontTables[font], block.code);
      for (int line = 0; line < 16; ++line)
        EXPECT_EQ(glyph[line], line < 8 ? block.topHalf : block.bottomHalf)
            << "font " << font + 1 << " code " << block.code << " line " << line;
    }
  }
}

// The decorative fonts really differ from the system font in their letters.
TEST(FontTables, DecorativeFontsHaveTheirOwnLetters) {
  for (std::size_t font = 0; font < kSystemFont; ++font) {
    int own = 0;
    for (int code = 'A'; code <= 'z'; ++code)
      own += !Same(TableGlyph(FontTables[font], code), TableGlyph(FontTables[kSystemFont], code));
    EXPECT_GT(own, 40) << "font " << font + 1;
  }
}

// Letters and digits leave column 8 clear, so the adapter's blank ninth column keeps text
// spaced; Hollow Circuit's M, W, m and w need all eight columns for their middle strokes.
TEST(FontTables, LettersAndDigitsKeepTheEighthColumnClear) {
  constexpr std::size_t kHollowCircuit = 1;
  for (std::size_t font = 0; font < FontTables.size(); ++font)
    for (int code = '0'; code <= 'z'; ++code) {
      if (!std::isalnum(code)) continue;
      if (font == kHollowCircuit && (code == 'M' || code == 'W' || code == 'm' || code == 'w'))
        continue;
      const auto glyph = TableGlyph(FontTables[font], code);
      EXPECT_TRUE(
          std::none_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row & 1; }))
          << "font " << font + 1 << " code " << code;
    }
}

// Tired eyes tell the comma from the full stop, and the semicolon from the colon, by the tail:
// the comma reaches below the full stop and its last line leans left of its first.
TEST(FontTables, CommaAndSemicolonHaveTailsInEveryFont) {
  const auto lastLine = [](std::span<const std::uint8_t, 16> glyph) {
    int last = -1;
    for (int line = 0; line < 16; ++line)
      if (glyph[line] != 0) last = line;
    return last;
  };
  // The ink's middle on one line, in pixels from the left.
  const auto middle = [](std::uint8_t row) {
    return (std::countl_zero(row) + 7 - std::countr_zero(row)) / 2.0;
  };
  for (std::size_t font = 0; font < FontTables.size(); ++font) {
    SCOPED_TRACE("font " + std::to_string(font + 1));
    const auto comma = TableGlyph(FontTables[font], ',');
    const auto stop = TableGlyph(FontTables[font], '.');
    EXPECT_GT(lastLine(comma), lastLine(stop));
    for (int code : {',', ';'}) {
      const auto glyph = TableGlyph(FontTables[font], code);
      const int last = lastLine(glyph);
      int first = last;
      while (first > 0 && glyph[first - 1] != 0) --first;  // the lowest stroke's top line
      EXPECT_LT(middle(glyph[last]), middle(glyph[first])) << "code " << code;
    }
  }
}

TEST(RomFont, HoldsTheSystemFontWithBlankCodesZeroAndSpace) {
  for (int code = kFirstCode; code <= 255; ++code)
    EXPECT_TRUE(Same(RomGlyph(code), TableGlyph(FontTables[kSystemFont], code))) << code;
  EXPECT_TRUE(IsBlank(RomGlyph(0)));
  EXPECT_TRUE(IsBlank(RomGlyph(32)));
  EXPECT_FALSE(IsBlank(RomGlyph(1)));  // the smiley of code 1
}

}  // namespace
