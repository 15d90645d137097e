// SPDX-License-Identifier: MIT
// Pictures of any size through the magazine's renderer: the picture is shown a screenful
// (80x25 cells) at a time on an emulated adapter and the frames are put together, so every
// pixel is what the screen would show (9x16 cells with the ninth column of line-drawing
// codes, or 8x16 as the adapter shows 8-dot characters; blinking cells in their visible
// phase, bright backgrounds for iCE colours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture.h"

struct PreviewImage {
  int width = 0;                      // 9 (or 8) pixels a column
  int height = 0;                     // 16 pixels a row
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row-major
};

// Renders `picture` in `font` (256 glyphs of 16 lines) with its own palette if it has one,
// else the standard palette, in characters `cellWidth` (9 or 8) pixels wide.
PreviewImage RenderPicture(const formats::Picture& picture, const formats::Font& font,
                           int cellWidth = 9);

// Renders and writes a PNG the one safe way; false, with `error` saying why, if the file
// cannot be written.
bool WritePicturePng(const std::string& path, const formats::Picture& picture,
                     const formats::Font& font, std::string& error);
