// SPDX-License-Identifier: MIT
// Shared value types of the text-mode platform: cells, glyphs and length-prefixed strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenBytes = kScreenColumns * kScreenRows * 2;  // 4000

// Byte offset of a cell's character byte in a screen image; the attribute byte follows.
// Columns 1-80, rows 1-25.
constexpr int CellOffset(int column, int row) { return (row - 1) * 160 + (column - 1) * 2; }

using ScreenImage = std::array<std::uint8_t, kScreenBytes>;
using SavedScreen = ScreenImage;

// 16 scan lines, top first, bit 7 the leftmost pixel.
struct GlyphBitmap {
  std::array<std::uint8_t, 16> lines{};
  friend bool operator==(const GlyphBitmap&, const GlyphBitmap&) = default;
};
static_assert(sizeof(GlyphBitmap) == 16);

// A string with a length byte and a fixed capacity. Storing a longer value keeps its first
// `Capacity` characters. The layout is exactly the length byte followed by the characters,
// so arrays of them can live in raw heap blocks.
template <std::size_t Capacity>
struct ShortString {
  static_assert(Capacity >= 1 && Capacity <= 255);
  std::uint8_t length = 0;
  std::array<char, Capacity> text{};

  static constexpr std::size_t capacity() { return Capacity; }
  constexpr std::string_view view() const { return {text.data(), length}; }
  constexpr void assign(std::string_view s) {
    length = static_cast<std::uint8_t>(s.size() < Capacity ? s.size() : Capacity);
    for (std::size_t i = 0; i < length; ++i) text[i] = s[i];
  }
  constexpr bool operator==(std::string_view s) const { return view() == s; }
};
static_assert(sizeof(ShortString<20>) == 21);
static_assert(sizeof(ShortString<76>) == 77);
