// SPDX-License-Identifier: MIT
#include "formats/text_canvas.h"

#include <algorithm>

namespace formats {

// Keeps a cursor over a picture that starts with no rows and grows only when a cell is put, so
// moving the cursor alone never adds a row. Put goes through Reach, which adds the rows or records
// the damage.
TextCanvas StartCanvas(int width) {
  TextCanvas canvas;
  canvas.picture.width = std::clamp(width, 1, kMaxColumns);
  canvas.picture.height = 0;
  return canvas;
}

bool TextCanvas::Reach(int wanted) {
  if (wanted >= kMaxRows) {
    damage = "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
    return false;
  }
  if (wanted >= picture.height) picture.Resize(wanted + 1, kUnwrittenCell);
  return true;
}

bool TextCanvas::Put(Cell cell) {
  if (!Reach(row)) return false;
  picture.At(column, row) = cell;
  if (++column >= picture.width) {
    column = 0;
    ++row;
  }
  return true;
}

// Stops at kMaxRows, one past the last row, where the next Put fails.
void TextCanvas::LineFeed() {
  column = 0;
  row = std::min(row + 1, kMaxRows);
}

// Column 5 goes to 8; at width 80, column 79 stays at 79.
void TextCanvas::Tab() { column = std::min((column / 8 + 1) * 8, picture.width - 1); }

void TextCanvas::Erase(int at, int from, int to) {
  if (at >= picture.height) return;
  for (int x = std::max(from, 0); x < std::min(to, picture.width); ++x)
    picture.At(x, at) = kUnwrittenCell;
}

}  // namespace formats
