// SPDX-License-Identifier: MIT
#include "tools/artc/glyph_grid.h"

#include "tools/artc/asset_files.h"

// Turns a text picture of '#' and '.' into 8x16 glyph bitmaps, ordered by cell row and then
// column. The text is first cut into lines; the line count and each line's width must then match
// the grid exactly. The first mismatch throws AssetError, so no partial result is returned.
std::vector<GlyphBitmap> ParseGlyphGrid(const std::string& path, const std::string& text,
                                        int cellsAcross, int cellsDown) {
  const int width = cellsAcross * 8;
  const int height = cellsDown * 16;
  std::vector<std::string> lines;
  std::string current;
  for (char ch : text) {
    if (ch == '\n') {
      // Accepts CRLF line ends, whose '\r' would otherwise count as a pixel.
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  // Keeps a last line that has no newline; a final newline adds no empty line.
  if (!current.empty()) lines.push_back(current);
  if (static_cast<int>(lines.size()) != height) {
    throw AssetError(path + ":" + std::to_string(lines.size()) + ": the grid has " +
                     std::to_string(lines.size()) + " lines, needs " + std::to_string(height));
  }
  std::vector<GlyphBitmap> glyphs(static_cast<std::size_t>(cellsAcross * cellsDown));
  for (int y = 0; y < height; ++y) {
    const std::string& line = lines[static_cast<std::size_t>(y)];
    const std::string where = path + ":" + std::to_string(y + 1) + ": ";
    if (static_cast<int>(line.size()) != width) {
      throw AssetError(where + "a line needs " + std::to_string(width) + " pixels, has " +
                       std::to_string(line.size()));
    }
    for (int x = 0; x < width; ++x) {
      const char p = line[static_cast<std::size_t>(x)];
      if (p != '#' && p != '.') {
        throw AssetError(where + "column " + std::to_string(x + 1) + ": pixels are '#' or '.'");
      }
      if (p == '#') {
        GlyphBitmap& g = glyphs[static_cast<std::size_t>((y / 16) * cellsAcross + x / 8)];
        g.lines[static_cast<std::size_t>(y % 16)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return glyphs;
}
