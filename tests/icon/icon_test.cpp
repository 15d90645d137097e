// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "resources/resources.h"
#include "tools/icon/logo_icon.h"

namespace {

using icon::Cell;
using icon::kCanvas;

// Checks the program icon from the logo's cells to the finished output. ShapeOfLogo sorts the
// canvas into ink, face and outside; RenderIcon turns that into pixels at a given size, and
// IconSvg into vector paths. The shape is tested against the glyph bits first, then serves as the
// reference for both outputs. Pixels are 32-bit values with alpha in the top byte, and 0 is fully
// transparent.
constexpr std::uint32_t kInk = 0xFF55FF55;  // colour 10, light green, opaque
constexpr std::uint32_t kFace = 0xFF000000;

// Cells are stored row by row, so x and y must both lie within the canvas.
Cell At(const icon::LogoShape& shape, int x, int y) {
  return shape[static_cast<std::size_t>(y * kCanvas + x)];
}

TEST(Icon, ShapeIsTheLogoCentredWithTheFaceItEncloses) {
  const icon::LogoShape shape = icon::ShapeOfLogo();
  int setPixels = 0;
  for (const GlyphBitmap& glyph : LogoGlyphs)
    for (const std::uint8_t line : glyph.lines) setPixels += __builtin_popcount(line);
  int ink = 0, face = 0;
  // The bounds start inside out, so the first ink cell sets all four.
  int left = kCanvas, right = -1, top = kCanvas, bottom = -1;
  for (int y = 0; y < kCanvas; ++y) {
    for (int x = 0; x < kCanvas; ++x) {
      const Cell cell = At(shape, x, y);
      if (cell == Cell::Face) {
        ++face;
        // A face cell on the border would have no neighbour on one side, so it could not be
        // enclosed. The four side neighbours may be ink or face but not outside; diagonal ones are
        // not checked.
        EXPECT_TRUE(x > 0 && y > 0 && x < kCanvas - 1 && y < kCanvas - 1) << x << "," << y;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          EXPECT_NE(At(shape, x + dx, y + dy), Cell::Outside) << x << "," << y;
      }
      if (cell != Cell::Ink) continue;
      ++ink;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(ink, setPixels);
  EXPECT_GT(face, 0);  // the shield's face, inside its rim
  // The margins may differ by one cell, since an odd remainder cannot be split evenly.
  EXPECT_LE(std::abs(left - (kCanvas - 1 - right)), 1);
  EXPECT_LE(std::abs(top - (kCanvas - 1 - bottom)), 1);
}

TEST(Icon, MultiplesOfTheCanvasAreExactOtherSizesKeepTheCoverage) {
  const icon::LogoShape shape = icon::ShapeOfLogo();
  for (const int scale : {1, 2, 8}) {
    const int size = kCanvas * scale;
    const std::vector<std::uint32_t> pixels = icon::RenderIcon(shape, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Integer division maps each block of scale by scale pixels to one cell: at scale 8,
        // pixels 0 to 7 all read cell 0.
        const Cell cell = At(shape, x / scale, y / scale);
        const std::uint32_t expected = cell == Cell::Ink ? kInk : cell == Cell::Face ? kFace : 0;
        ASSERT_EQ(pixels[static_cast<std::size_t>(y * size + x)], expected)
            << size << ": " << x << "," << y;
      }
    }
  }
  // Smaller and odd sizes: the opaque share of the canvas survives, within rounding.
  int covered = 0;
  for (const Cell cell : shape) covered += cell != Cell::Outside;
  for (const int size : {16, 22, 24, 48}) {
    double alpha = 0;
    for (const std::uint32_t p : icon::RenderIcon(shape, size)) alpha += (p >> 24) / 255.0;
    // Rounding alpha to a byte moves a pixel by at most half of 1/255, so the average over the
    // icon can move no further. The tiny extra term allows for floating-point error.
    EXPECT_NEAR(alpha / (size * size), covered / double(kCanvas * kCanvas), 0.5 / 255 + 1e-9)
        << size;
  }
  // A 16-pixel icon pixel over ink alone is the ink colour.
  const std::vector<std::uint32_t> small = icon::RenderIcon(shape, 16);
  const std::set<std::uint32_t> colours(small.begin(), small.end());
  EXPECT_TRUE(colours.count(kInk) && colours.count(kFace) && colours.count(0));
}

TEST(Icon, SvgPathsDrawTheSilhouetteThenTheInk) {
  const icon::LogoShape shape = icon::ShapeOfLogo();
  const std::string svg = icon::IconSvg(shape);
  ASSERT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\"", 0),
            0u);
  // Paint the paths' runs ("Mx yhWv1h-Wz") onto a canvas, in order.
  std::vector<std::uint32_t> painted(kCanvas * kCanvas, 0);
  std::size_t at = 0;
  int paths = 0;
  while ((at = svg.find("<path fill=\"#", at)) != std::string::npos) {
    // The offset 13 is the length of the searched text, so the six hex digits start right there.
    // The paths carry no alpha, and it is added as opaque.
    const std::uint32_t colour = 0xFF000000 | std::stoul(svg.substr(at + 13, 6), nullptr, 16);
    const std::size_t start = svg.find("d=\"", at) + 3;
    std::istringstream runs(svg.substr(start, svg.find('"', start) - start));
    char m, h, v, h2, z;
    int x, y, w, one, back;
    // Each run is a rectangle one cell high: "M3 5h4v1h-4z" paints cells 3 to 6 of row 5. The loop
    // ends when the path data runs out.
    while (runs >> m >> x >> y >> h >> w >> v >> one >> h2 >> back >> z) {
      ASSERT_TRUE(m == 'M' && h == 'h' && v == 'v' && one == 1 && h2 == 'h' && back == -w &&
                  z == 'z');
      // Later paths overwrite earlier ones, as in SVG, so the ink has to come after the
      // silhouette.
      for (int i = 0; i < w; ++i) painted[static_cast<std::size_t>(y * kCanvas + x + i)] = colour;
    }
    ++paths;
    // Steps past this match, or the next search would find the same path forever.
    ++at;
  }
  EXPECT_EQ(paths, 2);
  EXPECT_EQ(painted, icon::RenderIcon(shape, kCanvas));
}

}  // namespace
