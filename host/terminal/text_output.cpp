// SPDX-License-Identifier: MIT
#include "host/terminal/text_output.h"

namespace terminal {

TextOutput::TextOutput(ColourMode colours, bool cursorShapes) : encoder_(colours) {
  encoder_.SetCursorShapes(cursorShapes);
}

void TextOutput::Layout(const TerminalGeometry& geometry) {
  const int top = (geometry.size.rows - kRows) / 2;
  encoder_.SetOrigin(top, (geometry.size.columns - kColumns) / 2);
  endRow_ = top + kRows;
}

void TextOutput::Erase(std::string&) { encoder_.Forget(); }

void TextOutput::Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool adapterChanged,
                        std::string& out) {
  if (adapterChanged) glyphs_.Update(vga);
  BuildPicture(vga, glyphs_, frame, picture_);
  encoder_.Encode(picture_, out);
}

std::int64_t TextOutput::NextOwnChange(std::int64_t frame) const {
  if (!picture_.anyBlinking) return -1;
  constexpr int kPhase = pc::VideoTiming::kCharBlinkFrames;
  return (frame / kPhase + 1) * kPhase;
}

}  // namespace terminal
