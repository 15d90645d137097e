// SPDX-License-Identifier: MIT
// A picture written as a text screen writes it: a cursor that puts cells, wraps at the width
// and adds rows as it moves down, up to kMaxRows. Shared by the readers of the text formats
// (.ANS, .PCB, plain text), which add their own codes on top.
#pragma once

#include <string>

#include "formats/picture.h"

namespace formats {

struct TextCanvas {
  Picture picture;     // rows up to the lowest one written or erased into
  std::string damage;  // set once the text needs more rows than a picture may have
  int column = 0;      // the cursor, from 0
  int row = 0;

  // Writes `cell` at the cursor and moves right, to the next row after the last column.
  // False once the row is past the limit (the damage says so).
  bool Put(Cell cell);
  // Row `row` (from 0) exists afterwards; false past the limit.
  bool Reach(int wanted);
  void CarriageReturn() { column = 0; }
  // Column 0 of the next row.
  void LineFeed();
  // The next multiple of 8, at most the last column.
  void Tab();
  // Columns [from, to) of row `at` become unwritten, if the row exists.
  void Erase(int at, int from, int to);
};

// An empty canvas `width` columns wide (1 to kMaxColumns).
TextCanvas StartCanvas(int width);

}  // namespace formats
