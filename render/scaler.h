// SPDX-License-Identifier: MIT
// Draws the frame (720x400, or 640x400 in 8-dot characters) into a front-end's pixels (the
// window's, the web page's) at any size.
// Whole multiples copy each frame pixel into its block. Other sizes use sharp scaling: each window
// pixel takes the colour of the frame pixel it lies in, and one that straddles the edge between two
// frame pixels takes their mix by the share of each (area sampling). So an edge blends at most one
// window pixel, and from twice the size up every frame pixel keeps window pixels of its own colour:
// text stays crisp with columns and rows of even weight.
//
// The frame comes as 0x00RRGGBB pixels or as colour numbers with the colours they show; the
// window paints from colour numbers, so a palette change repaints its area by looking the
// colours up again, with no picture of its own to keep.
#pragma once

#include <cstdint>
#include <vector>

#include "render/colour_numbers.h"
#include "render/indexed_frame.h"
#include "render/text_colours.h"

namespace render {

class Scaler {
 public:
  // Prepares for frames of `source` pixels (Screen::width() x kFrameHeight) as pictures of
  // width x height pixels: whole multiples, or with `smooth` the sharp scaling for other sizes.
  void Configure(int sourceWidth, int width, int height, bool smooth);
  int sourceWidth() const { return sourceWidth_; }
  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }
  Rect Whole() const { return {0, 0, width(), height()}; }

  // The picture pixels that show the frame pixels `frameArea`.
  Rect PictureArea(const Rect& frameArea) const;
  // Paints `area` of the picture; `out` points at the picture's top-left pixel, `pitch` is
  // the output's row length in pixels.
  void Paint(const std::uint32_t* frame, const Rect& area, std::uint32_t* out, int pitch);
  void Paint(const std::uint8_t* numbers, const TextColours& colours, const Rect& area,
             std::uint32_t* out, int pitch);
  // The same into pixels that hold just the area: `out` points at the area's top-left pixel.
  void PaintArea(const std::uint8_t* numbers, const TextColours& colours, const Rect& area,
                 std::uint32_t* out, int pitch);

 private:
  struct Tap {
    std::uint16_t a = 0, b = 0;  // the frame pixels sampled
    std::uint16_t weight = 0;    // of b, out of 256; 0 takes a alone
  };
  int sourceWidth_ = kFrameWidth;
  std::vector<Tap> columns_, rows_;
  std::vector<std::uint32_t> line_[2];  // frame rows scaled across, for the rows below
  int lineRow_[2] = {-1, -1};

  // Paints `area`; `out` points at the picture pixel (originLeft, originTop).
  template <typename Source>
  void PaintFrom(const Source& source, const Rect& area, std::uint32_t* out, int pitch,
                 int originLeft, int originTop);
  template <typename Source>
  const std::uint32_t* ScaledLine(const Source& source, int row, int left, int right);
};

// The colour `weight`/256 of the way from p to q (0x00RRGGBB).
inline std::uint32_t Blend(std::uint32_t p, std::uint32_t q, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t rb = (((p & 0xFF00FF) * keep + (q & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((p & 0x00FF00) * keep + (q & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return rb | g;
}

}  // namespace render
