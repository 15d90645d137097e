// SPDX-License-Identifier: MIT
#include "tools/icon/logo_icon.h"

#include <cstdio>

#include "platform/dac.h"
#include "platform/vga.h"
#include "resources/resources.h"

namespace icon {

namespace {

// The exit screen draws the logo cells in colour 10 on colour 0.
constexpr int kInkColour = 10;
constexpr int kFaceColour = 0;

// A text colour through the power-on attribute mapping and DAC, as 0xRRGGBB.
std::uint32_t Rgb(int colour) {
  const pc::Dac::Entry entry =
      pc::Dac::TextModeDefaults()[pc::AttributeController{}.DacIndex(colour)];
  return static_cast<std::uint32_t>(pc::DacTo8Bit(entry[0])) << 16 |
         static_cast<std::uint32_t>(pc::DacTo8Bit(entry[1])) << 8 | pc::DacTo8Bit(entry[2]);
}

// The logo's pixel (x, y) of its 32x32 grid: glyphs 1-4 are the top row, 5-8 the bottom.
bool GlyphPixel(int x, int y) {
  const GlyphBitmap& glyph = LogoGlyphs[static_cast<std::size_t>((y / 16) * 4 + x / 8)];
  return ((glyph.lines[static_cast<std::size_t>(y % 16)] >> (7 - x % 8)) & 1) != 0;
}

Cell& At(LogoShape& shape, int x, int y) {
  return shape[static_cast<std::size_t>(y * kCanvas + x)];
}

// Length of the overlap of [a0, a1) and [b0, b1).
int Overlap(int a0, int a1, int b0, int b1) {
  const int length = (a1 < b1 ? a1 : b1) - (a0 > b0 ? a0 : b0);
  return length > 0 ? length : 0;
}

std::uint32_t Channel(std::uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

// Horizontal runs of the cells `wanted` accepts, as SVG path data.
template <typename Wanted>
std::string Runs(const LogoShape& shape, Wanted wanted) {
  std::string path;
  for (int y = 0; y < kCanvas; ++y) {
    for (int x = 0; x < kCanvas;) {
      if (!wanted(shape[static_cast<std::size_t>(y * kCanvas + x)])) {
        ++x;
        continue;
      }
      int end = x;
      while (end < kCanvas && wanted(shape[static_cast<std::size_t>(y * kCanvas + end)])) ++end;
      const std::string width = std::to_string(end - x);
      path += 'M';
      path += std::to_string(x);
      path += ' ';
      path += std::to_string(y);
      path += 'h';
      path += width;
      path += "v1h-";
      path += width;
      path += 'z';
      x = end;
    }
  }
  return path;
}

}  // namespace

LogoShape ShapeOfLogo() {
  LogoShape shape;
  shape.fill(Cell::Outside);
  int left = kCanvas, right = -1, top = kCanvas, bottom = -1;
  for (int y = 0; y < kCanvas; ++y) {
    for (int x = 0; x < kCanvas; ++x) {
      if (!GlyphPixel(x, y)) continue;
      left = x < left ? x : left;
      right = x > right ? x : right;
      top = y < top ? y : top;
      bottom = y > bottom ? y : bottom;
    }
  }
  if (right < 0) return shape;

  // Centred; an odd margin leaves the extra pixel below and to the right.
  const int dx = (kCanvas - (right - left + 1)) / 2 - left;
  const int dy = (kCanvas - (bottom - top + 1)) / 2 - top;
  shape.fill(Cell::Face);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (GlyphPixel(x, y)) At(shape, x + dx, y + dy) = Cell::Ink;

  // Clear pixels reachable from the canvas edge without crossing ink lie outside.
  std::vector<std::array<int, 2>> pending;
  auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kCanvas || y >= kCanvas || At(shape, x, y) != Cell::Face) return;
    At(shape, x, y) = Cell::Outside;
    pending.push_back({x, y});
  };
  for (int i = 0; i < kCanvas; ++i) {
    reach(i, 0);
    reach(i, kCanvas - 1);
    reach(0, i);
    reach(kCanvas - 1, i);
  }
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    reach(x - 1, y);
    reach(x + 1, y);
    reach(x, y - 1);
    reach(x, y + 1);
  }
  return shape;
}

std::vector<std::uint32_t> RenderIcon(const LogoShape& shape, int size) {
  const std::uint32_t ink = Rgb(kInkColour);
  const std::uint32_t face = Rgb(kFaceColour);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) *
                                    static_cast<std::size_t>(size));
  // In units of 1/size of a canvas cell: cell c spans [c * size, (c + 1) * size), icon pixel
  // p spans [p * kCanvas, (p + 1) * kCanvas).
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      std::uint32_t inkArea = 0;
      std::uint32_t faceArea = 0;
      for (int cy = py * kCanvas / size; cy * size < (py + 1) * kCanvas; ++cy) {
        const int h = Overlap(cy * size, (cy + 1) * size, py * kCanvas, (py + 1) * kCanvas);
        for (int cx = px * kCanvas / size; cx * size < (px + 1) * kCanvas; ++cx) {
          const int w = Overlap(cx * size, (cx + 1) * size, px * kCanvas, (px + 1) * kCanvas);
          const Cell cell = shape[static_cast<std::size_t>(cy * kCanvas + cx)];
          if (cell == Cell::Ink) inkArea += static_cast<std::uint32_t>(w * h);
          if (cell == Cell::Face) faceArea += static_cast<std::uint32_t>(w * h);
        }
      }
      const std::uint32_t covered = inkArea + faceArea;
      if (covered == 0) continue;
      constexpr std::uint32_t kArea = kCanvas * kCanvas;
      const std::uint32_t alpha = (255 * covered + kArea / 2) / kArea;
      std::uint32_t rgb = 0;
      for (const int shift : {16, 8, 0}) {
        const std::uint32_t mixed =
            (Channel(ink, shift) * inkArea + Channel(face, shift) * faceArea + covered / 2) /
            covered;
        rgb |= mixed << shift;
      }
      pixels[static_cast<std::size_t>(py * size + px)] = alpha << 24 | rgb;
    }
  }
  return pixels;
}

std::string IconSvg(const LogoShape& shape) {
  char inkColour[8];
  char faceColour[8];
  std::snprintf(inkColour, sizeof inkColour, "#%06x", Rgb(kInkColour));
  std::snprintf(faceColour, sizeof faceColour, "#%06x", Rgb(kFaceColour));
  const std::string side = std::to_string(kCanvas);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  svg += " width=\"" + side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + ' ' + side;
  svg += "\">\n<path fill=\"";
  svg += faceColour;
  svg += "\" d=\"" + Runs(shape, [](Cell c) { return c != Cell::Outside; });
  svg += "\"/>\n<path fill=\"";
  svg += inkColour;
  svg += "\" d=\"" + Runs(shape, [](Cell c) { return c == Cell::Ink; });
  svg += "\"/>\n</svg>\n";
  return svg;
}

}  // namespace icon
