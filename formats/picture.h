// SPDX-License-Identifier: MIT
// A text-mode picture as the scene's file formats hold it: a grid of character and attribute
// cells of any size up to the readers' limits, with the font, palette and SAUCE record the
// file may carry. Every reader in formats/ fills one; every writer takes one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/sauce.h"

namespace formats {

// Readers never build a picture larger than this, whatever a header claims.
inline constexpr int kMaxColumns = 1000;
inline constexpr int kMaxRows = 10000;

struct Cell {
  std::uint8_t code = 0x20;       // code page 437 character
  std::uint8_t attribute = 0x07;  // foreground | background << 4 | blink (or iCE) << 7
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell that no byte of the file wrote: what the ANSI reader leaves there, and what the ANSI
// writer leaves out at a row's end. It shows as a blank in every standard font.
inline constexpr Cell kUnwrittenCell{0x00, 0x07};

// 16 entries of red, green and blue, 0-63 each, in text colour order.
using Palette = std::array<std::array<std::uint8_t, 3>, 16>;

// Glyphs 8 pixels wide: `height` bytes per glyph, top line first, bit 7 the leftmost pixel.
struct Font {
  int height = 16;                   // 1-32 scan lines
  std::vector<std::uint8_t> glyphs;  // 256 or 512 glyphs of `height` bytes, in code order
  int Count() const { return height > 0 ? static_cast<int>(glyphs.size()) / height : 0; }
};

struct Picture {
  int width = 80;
  int height = 0;
  std::vector<Cell> cells;         // width x height, row-major, top row first
  std::optional<Font> font;        // XBin's own font
  std::optional<Palette> palette;  // XBin's own palette
  bool iceColours = false;         // attribute bit 7 brightens the background instead of blinking
  std::optional<Sauce> sauce;      // the file's record, when it has one

  Cell& At(int column, int row) { return cells[Index(column, row)]; }
  const Cell& At(int column, int row) const { return cells[Index(column, row)]; }
  // Resizes to `rows` rows; new cells are `fill`.
  void Resize(int rows, Cell fill) {
    height = rows;
    cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), fill);
  }

 private:
  std::size_t Index(int column, int row) const {  // both from 0
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
  }
};

// What a reader gives back: everything it could read, and for a damaged or hostile file a
// one-line reason (empty when the file was whole).
struct ReadResult {
  Picture picture;
  std::string damage;
};

}  // namespace formats
