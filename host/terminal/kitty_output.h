// SPDX-License-Identifier: MIT
// The kitty graphics output: the picture itself (pixel_picture.h) in tiles of whole cells,
// each its own image, 24-bit and zlib-compressed, placed at its top-left cell; each frame
// sends only the tiles that changed, each replacing its image and placement. Tiles cover
// about 8x2 of the screen's cells, whatever the scale.
#pragma once

#include "host/terminal/output_path.h"
#include "host/terminal/pixel_picture.h"

namespace terminal {

class KittyOutput final : public OutputPath {
 public:
  // The images' ids: kFirstImage and on, one a tile.
  static constexpr std::uint32_t kFirstImage = 0x4B560001;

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
  int tileColumns_ = 1, tileRows_ = 1;  // a tile's size in cells
  std::vector<std::uint8_t> rgb_;       // a tile's pixels, then compressed
  std::vector<std::uint8_t> packed_;

  void AppendTile(std::uint32_t id, int left, int top, int right, int bottom, std::string& out);
};

}  // namespace terminal
