// SPDX-License-Identifier: MIT
// A small model of a terminal that understands exactly the output the screen encoder may
// produce, and rejects anything else: to check that the bytes sent draw the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

struct ModelCell {
  char32_t glyph = U' ';
  std::uint32_t fg = 0, bg = 0;  // 0x00RRGGBB, or a palette index with kIndexed set
};

constexpr std::uint32_t kIndexed = 0x01000000;

class VtModel {
 public:
  VtModel(int columns, int rows);
  // Applies output; returns false and sets error() on anything not understood.
  bool Apply(std::string_view bytes);
  const ModelCell& At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool inSynchronizedUpdate() const { return synchronized_; }
  int cursorMoves() const { return moves_; }
  int colourChanges() const { return colourChanges_; }
  const std::string& error() const { return error_; }

 private:
  int columns_, rows_;
  std::vector<ModelCell> cells_;
  int row_ = 0, column_ = 0;
  std::uint32_t fg_ = 0, bg_ = 0;
  bool cursorVisible_ = true, synchronized_ = false;
  int moves_ = 0, colourChanges_ = 0;
  std::string error_;

  bool Csi(std::string_view params, char final);
  bool Sgr(std::string_view params);
};

}  // namespace terminal
