// SPDX-License-Identifier: MIT
// The application icon, drawn from the exit screen's logo glyphs (LogoGlyphs) in the colours
// the exit screen shows them in: the logo's pixels in colour 10, the face they enclose in
// colour 0, everything outside the logo transparent.
//
// The icon's canvas is the logo's 32x32 pixel grid with the logo centred on it. Icons at
// multiples of 32 pixels are exact; other sizes give each icon pixel the share of the canvas
// it covers, so edges blend instead of jagging.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace icon {

constexpr int kCanvas = 32;

enum class Cell : std::uint8_t { Outside, Face, Ink };

// The logo on the canvas: ink where a glyph pixel is set, face for clear pixels the ink
// encloses, outside for the rest. Row-major, kCanvas x kCanvas.
using LogoShape = std::array<Cell, kCanvas * kCanvas>;
LogoShape ShapeOfLogo();

// 0xAARRGGBB pixels, row-major, size x size, not premultiplied.
std::vector<std::uint32_t> RenderIcon(const LogoShape& shape, int size);

// The icon as SVG: one path for the logo's silhouette in the face colour, one for the ink.
std::string IconSvg(const LogoShape& shape);

}  // namespace icon
