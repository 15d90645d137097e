// SPDX-License-Identifier: MIT
// korvan's own .kvs text-screen sources (docs/asset-formats.md): three layers of 80-cell
// lines. The parser takes any text and either gives back the whole image or throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace formats {

// A malformed or unacceptable source; the message starts with "file:line: ", or with
// "file:line:column: " for a fault in one cell (the column counted in characters).
struct KvsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kKvsMaxHeight = 10000;

struct KvsRules {
  int height = 25;              // required height in rows; 0 takes any from 1 to kKvsMaxHeight
  bool allowUnwritten = false;  // '.' cells at row ends (crunched screen sources)
  bool allowReserved = false;   // the codes the program programs itself (198, 199, 211-218)
};

struct KvsImage {
  std::string path;
  int height = 0;
  std::vector<std::uint8_t> cells;    // character and attribute per cell, row-major
  std::vector<int> rowWidths;         // cells before the first unwritten one, per row
  std::vector<int> rowLines;          // source line of each row in the chars layer
  std::vector<std::string> comments;  // the comment lines before the header, without the '#'

  std::uint8_t Char(int column, int row) const { return cells[Index(column, row)]; }
  std::uint8_t Attr(int column, int row) const { return cells[Index(column, row) + 1]; }
  // "file:line: " for a row (1-based), or "file: " for row 0.
  std::string Where(int row) const;

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>(((row - 1) * 80 + (column - 1)) * 2);
  }
};

// Parses the text of a .kvs file; `path` names it in messages. Throws KvsError naming the
// file and line of the fault.
KvsImage ParseKvs(const std::string& path, const std::string& text, const KvsRules& rules);

}  // namespace formats
