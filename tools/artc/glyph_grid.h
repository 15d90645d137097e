// SPDX-License-Identifier: MIT
// Reading glyph grids (assets/glyphs/*.txt): '#' set and '.' clear pixels, 8 per cell across.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// A grid `cellsAcross` x `cellsDown` cells of 8x16 pixels; the glyphs come back row by row,
// left to right. Throws AssetError (asset_files.h) with the file and line of a fault.
std::vector<GlyphBitmap> ParseGlyphGrid(const std::string& path, const std::string& text,
                                        int cellsAcross, int cellsDown);
