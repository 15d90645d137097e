// SPDX-License-Identifier: MIT
#include "host/terminal/text_output.h"

#include <algorithm>

namespace terminal {

// Builds a picture of character cells from the adapter and has the encoder append the bytes that
// show it. Layout and Encode both place the picture through Place, which keeps the encoder's
// origin and endRow_ in step.
TextOutput::TextOutput(ColourMode colours, bool cursorShapes) : encoder_(colours) {
  encoder_.SetCursorShapes(cursorShapes);
}

void TextOutput::Layout(const TerminalGeometry& geometry) {
  geometry_ = geometry;
  Place(placedRows_);
}

void TextOutput::Place(int rows) {
  placedRows_ = rows;
  // A picture taller than the terminal starts at row 0; 25 rows in a terminal of 30 give top 2 and
  // endRow_ 27.
  const int top = std::max((geometry_.size.rows - rows) / 2, 0);
  encoder_.SetOrigin(top, (geometry_.size.columns - kColumns) / 2);
  endRow_ = top + rows;
}

void TextOutput::Erase(std::string&) { encoder_.Forget(); }

void TextOutput::Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool adapterChanged,
                        std::string& out) {
  if (adapterChanged) glyphs_.Update(vga);
  BuildPicture(vga, glyphs_, frame, picture_, std::max(geometry_.size.rows, kRows));
  if (picture_.rows != placedRows_) {  // another number of rows: placed anew on a clear screen
    out += "\x1b[0m\x1b[2J";
    Place(picture_.rows);
  }
  encoder_.Encode(picture_, out);
}

std::int64_t TextOutput::NextOwnChange(std::int64_t frame) const {
  if (!picture_.anyBlinking) return -1;
  constexpr int kPhase = pc::VideoTiming::kCharBlinkFrames;
  // The first multiple of kPhase after `frame`, never `frame` itself.
  return (frame / kPhase + 1) * kPhase;
}

}  // namespace terminal
