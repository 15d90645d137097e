// SPDX-License-Identifier: MIT
#include "host/window/picture_layout.h"

#include <algorithm>

#include "render/frame_renderer.h"

namespace window {

namespace {

// Turns an output size, a scaling mode and a picture shape into a centred rectangle, and chooses
// window sizes for the same modes. PlacePicture and StartingSize share Fit for proportional shapes
// and divide for whole multiples. FittingScale tries StartingSize at falling scales.
constexpr int kW = render::kFrameWidth;
constexpr int kH = render::kFrameHeight;

// The largest rectangle of shape shapeW:shapeH that fits, centred.
Placement Fit(Size output, int shapeW, int shapeH) {
  Placement p;
  // Cross-multiplying compares the shapes without rounding. For 4:3 in 1000x600, 3000 > 2400, so
  // the height limits: 800x600 at x = 100.
  if (static_cast<long>(output.width) * shapeH <= static_cast<long>(output.height) * shapeW) {
    p.width = output.width;
    p.height = static_cast<int>((static_cast<long>(output.width) * shapeH + shapeW / 2) / shapeW);
  } else {
    p.height = output.height;
    p.width = static_cast<int>((static_cast<long>(output.height) * shapeW + shapeH / 2) / shapeH);
  }
  p.x = (output.width - p.width) / 2;
  p.y = (output.height - p.height) / 2;
  return p;
}

void MakeSharp(Placement& p, const PictureShape& shape) {
  p.smooth = p.width % shape.width != 0 || p.height % shape.height != 0;
}

}  // namespace

Placement PlacePicture(host::Scaling scaling, Size output, PictureShape shape) {
  output.width = std::max(output.width, 1);
  output.height = std::max(output.height, 1);
  // The divisions and remainders below need sides of at least 1.
  shape.width = std::max(shape.width, 1);
  shape.height = std::max(shape.height, 1);
  const int w = shape.width, h = shape.height;
  Placement p;
  switch (scaling) {
    case host::Scaling::Integer: {
      // The tighter axis sets the multiple: 720x400 in 1500x900 gives n = 2, so 1440x800 at (30,
      // 50), with smooth left false.
      const int n = std::min(output.width / w, output.height / h);
      if (n < 1) {  // smaller than one frame: fit square pixels as well as it goes
        p = Fit(output, w, h);
        MakeSharp(p, shape);
        return p;
      }
      p.width = w * n;
      p.height = h * n;
      p.x = (output.width - p.width) / 2;
      p.y = (output.height - p.height) / 2;
      return p;
    }
    case host::Scaling::Stretch:
      p.width = output.width;
      p.height = output.height;
      MakeSharp(p, shape);
      return p;
    case host::Scaling::SharpBilinear:
      break;
  }
  p = shape.squarePixels ? Fit(output, w, h) : Fit(output, 4, 3);
  MakeSharp(p, shape);
  return p;
}

Size StartingSize(host::Scaling scaling, int scale, Size room) {
  const bool square = scaling == host::Scaling::Integer;
  const int shapeH = square ? kH : kW * 3 / 4;  // 400 or 540 per 720 of width
  if (scale > 0) return {kW * scale, shapeH * scale};
  if (square) {
    const int n = std::max(1, std::min(room.width / kW, room.height / kH));
    return {kW * n, kH * n};
  }
  // Raising the room to 720x540 keeps the result from shrinking below scale 1. The width need not
  // be a multiple of 720: a room of 1920x1000 gives 1333x1000.
  const Placement fit = Fit({std::max(room.width, kW), std::max(room.height, shapeH)}, 4, 3);
  return {fit.width, fit.height};
}

int FittingScale(host::Scaling scaling, int scale, Size room) {
  // Scale 1 is returned untested, even when it does not fit. A `scale` of 0 also ends there, so
  // StartingSize's own choice for 0 is not used.
  for (int n = scale; n > 1; --n) {
    const Size size = StartingSize(scaling, n, room);
    if (size.width <= room.width && size.height <= room.height) return n;
  }
  return 1;
}

}  // namespace window
