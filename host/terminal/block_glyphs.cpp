// SPDX-License-Identifier: MIT
#include "host/terminal/block_glyphs.h"

#include <array>
#include <bit>

namespace terminal {

namespace {

// A candidate character and the pixels it covers.
struct Candidate {
  // A match in the table is by this code point, and no two entries share one, so a lookup by
  // character has at most one result.
  char32_t character;
  std::array<std::uint8_t, 16> rows;
};

constexpr std::array<std::uint8_t, 16> Rect(int top, int bottom, std::uint8_t columns) {
  std::array<std::uint8_t, 16> rows{};
  for (int y = top; y < bottom; ++y) rows[static_cast<std::size_t>(y)] = columns;
  return rows;
}

constexpr std::array<std::uint8_t, 16> Quadrants(bool ul, bool ur, bool ll, bool lr) {
  std::array<std::uint8_t, 16> rows{};
  for (int y = 0; y < 16; ++y) {
    const bool upper = y < 8;
    const bool left = upper ? ul : ll, right = upper ? ur : lr;
    rows[static_cast<std::size_t>(y)] =
        static_cast<std::uint8_t>((left ? 0xF0 : 0) | (right ? 0x0F : 0));
  }
  return rows;
}

// Ones move from the high byte into the low one, which the cast keeps: for n = 3, 0xFF00 >> 3 is
// 0x1FE0, leaving 0xE0, the three leftmost pixels. Meant for n from 0 to 8.
constexpr std::uint8_t LeftColumns(int n) { return static_cast<std::uint8_t>(0xFF00 >> n); }

// Ordered so that among equally close candidates the plainer one wins.
constexpr std::array<Candidate, 30> kCandidates = {{
    {U' ', Rect(0, 0, 0)},
    {U'\u2588', Rect(0, 16, 0xFF)},   // full block
    {U'\u2580', Rect(0, 8, 0xFF)},    // upper half
    {U'\u2584', Rect(8, 16, 0xFF)},   // lower half
    {U'\u258C', Rect(0, 16, 0xF0)},   // left half
    {U'\u2590', Rect(0, 16, 0x0F)},   // right half
    {U'\u2581', Rect(14, 16, 0xFF)},  // lower eighths
    {U'\u2582', Rect(12, 16, 0xFF)},
    {U'\u2583', Rect(10, 16, 0xFF)},
    {U'\u2585', Rect(6, 16, 0xFF)},
    {U'\u2586', Rect(4, 16, 0xFF)},
    {U'\u2587', Rect(2, 16, 0xFF)},
    {U'\u2594', Rect(0, 2, 0xFF)},             // upper eighth
    {U'\u258F', Rect(0, 16, LeftColumns(1))},  // left eighths
    {U'\u258E', Rect(0, 16, LeftColumns(2))},
    {U'\u258D', Rect(0, 16, LeftColumns(3))},
    {U'\u258B', Rect(0, 16, LeftColumns(5))},
    {U'\u258A', Rect(0, 16, LeftColumns(6))},
    {U'\u2589', Rect(0, 16, LeftColumns(7))},
    {U'\u2595', Rect(0, 16, 0x01)},  // right eighth
    {U'\u2598', Quadrants(true, false, false, false)},
    {U'\u259D', Quadrants(false, true, false, false)},
    {U'\u2596', Quadrants(false, false, true, false)},
    {U'\u2597', Quadrants(false, false, false, true)},
    {U'\u259A', Quadrants(true, false, false, true)},
    {U'\u259E', Quadrants(false, true, true, false)},
    {U'\u259B', Quadrants(true, true, true, false)},
    {U'\u259C', Quadrants(true, true, false, true)},
    {U'\u2599', Quadrants(true, false, true, true)},
    {U'\u259F', Quadrants(false, true, true, true)},
}};

int Distance(const std::uint8_t* a, const std::uint8_t* b) {
  int d = 0;
  // XOR leaves a 1 for each pixel that differs, so the sum runs from 0 (identical) to 128 (exact
  // opposite).
  for (int y = 0; y < 16; ++y) d += std::popcount(static_cast<unsigned>(a[y] ^ b[y]));
  return d;
}

// True when every inked line carries the same pattern and there is a gap between inked
// lines; `pattern` is that pattern.
bool IsHatching(const std::uint8_t rows[16], std::uint8_t& pattern) {
  int first = -1, last = -1, inked = 0;
  pattern = 0;
  for (int y = 0; y < 16; ++y) {
    if (rows[y] == 0) continue;
    if (first < 0) {
      first = y;
      pattern = rows[y];
    } else if (rows[y] != pattern) {
      // Here pattern already holds the first inked line, so it means something only when the
      // result is true.
      return false;
    }
    last = y;
    ++inked;
  }
  return inked >= 2 && inked < last - first + 1;
}

BlockChoice Closest(const std::uint8_t rows[16], bool inversions) {
  std::uint8_t pattern = 0;
  // Declared outside the if because target may point into it until the search ends.
  std::array<std::uint8_t, 16> shape{};
  const std::uint8_t* target = rows;
  if (IsHatching(rows, pattern)) {
    shape.fill(pattern);
    target = shape.data();
  }
  constexpr int kPixels = 8 * 16;
  BlockChoice best;
  int bestDistance = 1 << 30;
  for (const bool inverted : {false, true}) {
    if (inverted && !inversions) break;
    for (const Candidate& candidate : kCandidates) {
      const int d = Distance(target, candidate.rows.data());
      if ((inverted ? kPixels - d : d) < bestDistance) {
        bestDistance = inverted ? kPixels - d : d;
        best = {candidate.character, inverted};
      }
    }
  }
  return best;
}

}  // namespace

char32_t ClosestBlockCharacter(const std::uint8_t rows[16]) {
  return Closest(rows, false).character;
}

BlockChoice ClosestBlock(const std::uint8_t rows[16]) { return Closest(rows, true); }

bool BlockCharacterRows(char32_t c, std::uint8_t rows[16]) {
  for (const Candidate& candidate : kCandidates) {
    if (candidate.character != c) continue;
    // The caller's buffer is written only on a match; otherwise it keeps what it held.
    for (int y = 0; y < 16; ++y) rows[y] = candidate.rows[static_cast<std::size_t>(y)];
    return true;
  }
  return false;
}

}  // namespace terminal
