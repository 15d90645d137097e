// SPDX-License-Identifier: MIT
// The text output: each cell as a character in two colours (picture.h), sent as the fewest
// escape sequences (screen_encoder.h), the picture centred in the terminal; the emulated
// cursor is the terminal's. A screen of more rows than 25 (the viewer's 28 or 50) shows as
// many of them as the terminal has.
#pragma once

#include "host/terminal/output_path.h"
#include "host/terminal/picture.h"
#include "host/terminal/screen_encoder.h"

namespace terminal {

class TextOutput final : public OutputPath {
 public:
  TextOutput(ColourMode colours, bool cursorShapes);

  void Layout(const TerminalGeometry& geometry) override;
  void Erase(std::string& out) override;
  void SetSynchronized(bool on) override { encoder_.SetSynchronized(on); }
  void Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool adapterChanged,
              std::string& out) override;
  std::int64_t NextOwnChange(std::int64_t frame) const override;
  int EndRow() const override { return endRow_; }

 private:
  int endRow_ = kRows;
  ScreenEncoder encoder_;
  GlyphChooser glyphs_;
  Picture picture_;
  TerminalGeometry geometry_;
  int placedRows_ = kRows;  // the rows the origin was placed for

  void Place(int rows);
};

}  // namespace terminal
