// SPDX-License-Identifier: MIT
// The sixel output: the picture itself (pixel_picture.h) as sixel images, each frame only the
// bands that changed. A band is a run of terminal rows with changes, cut across where many
// unchanged cells lie between changes; each is one image placed at its top-left cell with
// the colour numbers as its colour registers (so 16 are enough) and zero bits transparent.
// The picture keeps a sixel row clear of the terminal's last row, so that no image scrolls
// the screen.
#pragma once

#include "host/terminal/output_path.h"
#include "host/terminal/pixel_picture.h"

namespace terminal {

class SixelOutput final : public OutputPath {
 public:
  void Layout(const TerminalGeometry& geometry) override;
  void Erase(std::string& out) override;
  void SetSynchronized(bool on) override { synchronized_ = on; }
  void Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool adapterChanged,
              std::string& out) override;
  std::int64_t NextOwnChange(std::int64_t frame) const override {
    return picture_.NextOwnChange(frame);
  }
  int EndRow() const override;

  const PixelLayout& layout() const { return picture_.layout(); }

 private:
  PixelPicture picture_;
  bool synchronized_ = false;

  // One image of the picture's pixels [left, right) x [top, bottom), at its cell.
  void AppendImage(int left, int top, int right, int bottom, std::string& out) const;
};

}  // namespace terminal
