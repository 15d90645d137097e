// SPDX-License-Identifier: MIT
#include "tools/scene/picture_preview.h"

#include <algorithm>

#include "platform/vga.h"
#include "render/frame_renderer.h"

namespace {

// Draws a picture by loading its font, colours and cells into one emulated adapter and copying the
// used part of each rendered frame into its place in a larger image. Font, blink mode and palette
// are set once, before the first frame, and serve all the screenfuls; only the cells are rewritten
// between frames. The PNG writer uses the same rendering at the default cell width.
constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kCellHeight = 16;

}  // namespace

PreviewImage RenderPicture(const formats::Picture& picture, const formats::Font& font,
                           int cellWidth) {
  pc::VgaAdapter vga;
  vga.SetCursorShape(0x26, 0x07);  // hidden
  if (cellWidth == 8) {            // the clocking mode's 8-dot characters
    // Port 3C4 selects sequencer register 1 and 3C5 writes it; the frame's row length must agree
    // with `frameWidth` below, 640 pixels here instead of 720.
    vga.WritePort(0x3C4, 0x01);
    vga.WritePort(0x3C5, 0x01);
  }
  const int frameWidth = kColumns * cellWidth;
  for (int code = 0; code < 256; ++code) {
    std::uint8_t rows[16] = {};
    const auto at = static_cast<std::size_t>(code) * 16;
    // With another font height, or for codes past the font's end, the rows stay zero and the
    // character is blank.
    if (font.height == 16 && at + 16 <= font.glyphs.size())
      std::copy_n(font.glyphs.begin() + static_cast<std::ptrdiff_t>(at), 16, rows);
    vga.SetGlyphRows(code, rows);
  }
  vga.SetBlinkEnabled(!picture.iceColours);
  if (picture.palette) {
    // A colour reaches the DAC through the attribute registers, so the palette is stored at the
    // entry each colour maps to, not simply at 0-15.
    for (int colour = 0; colour < 16; ++colour)
      vga.dac().entries[vga.attributes().DacIndex(colour)] =
          (*picture.palette)[static_cast<std::size_t>(colour)];
  }

  PreviewImage image;
  image.width = picture.width * cellWidth;
  image.height = picture.height * kCellHeight;
  image.pixels.assign(
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
  std::vector<std::uint32_t> frame(render::kFramePixels);
  for (int top = 0; top < picture.height; top += kRows) {
    for (int left = 0; left < picture.width; left += kColumns) {
      const int rows = std::min(kRows, picture.height - top);
      const int columns = std::min(kColumns, picture.width - left);
      // The whole screen is filled, with black blanks beyond the picture's edge, so `At` is asked
      // only for cells inside it.
      for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const int column = cell % kColumns;
        const int row = cell / kColumns;
        const formats::Cell c = column < columns && row < rows
                                    ? picture.At(left + column, top + row)
                                    : formats::Cell{0x20, 0x00};
        vga.SetCell(cell, c.code, c.attribute);
      }
      render::RenderFrame(vga, 0, frame.data());
      for (int y = 0; y < rows * kCellHeight; ++y) {
        const auto* from = frame.data() + static_cast<std::ptrdiff_t>(y) * frameWidth;
        // The screenful at column 80, row 25 starts at pixel 720, 400 with 9-pixel cells.
        auto* to =
            image.pixels.data() +
            (static_cast<std::ptrdiff_t>(top * kCellHeight + y) * image.width + left * cellWidth);
        std::copy_n(from, columns * cellWidth, to);
      }
    }
  }
  return image;
}

bool WritePicturePng(const std::string& path, const formats::Picture& picture,
                     const formats::Font& font, std::string& error) {
  const PreviewImage image = RenderPicture(picture, font);
  // A picture without columns or rows gives an empty image, which is refused before the writer is
  // called.
  if (image.width == 0 || image.height == 0) {
    error = "nothing to show";
    return false;
  }
  return render::WritePng(path, image.pixels.data(), image.width, image.height, false, error);
}
