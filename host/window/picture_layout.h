// SPDX-License-Identifier: MIT
// Where the picture (720x400, or 640x400 in 8-dot characters) goes in the window, and how big
// the window starts. All sizes are in real (device) pixels, so high-density displays get the
// picture at their full resolution.
//
// Shapes: a VGA monitor showed its 400-line modes over its whole 4:3 tube, so sharp and
// stretch scaling keep that shape (pixels 1.35 or 1.2 times taller than wide), unless the
// picture asks for square pixels (a scene file's SAUCE aspect), which sharp scaling then
// keeps; integer scaling shows square pixels at whole multiples (720x400 at scale 1: a
// pixel-for-pixel copy of the frame).
#pragma once

#include "host/options.h"

namespace window {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle in the output; the rest
                                            // of the output is black border
  // False: whole multiples, each frame pixel a block of window pixels. True: sharp
  // scaling (scaler.h), for sizes that are not whole multiples.
  bool smooth = false;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The picture itself: its pixels, and whether it asks for square ones.
struct PictureShape {
  int width = 720;
  int height = 400;
  bool squarePixels = false;
  friend bool operator==(const PictureShape&, const PictureShape&) = default;
};

// The picture's place in an output of `output` pixels.
Placement PlacePicture(host::Scaling scaling, Size output, PictureShape shape = {});

// The window's starting size: `scale` (1-8) times 720 wide, in the mode's shape, or for
// scale 0 the largest such size that fits `room` (the usable screen less the decoration).
Size StartingSize(host::Scaling scaling, int scale, Size room);

// The largest scale from 1 to `scale` whose starting size fits `room`; 1 when none does.
int FittingScale(host::Scaling scaling, int scale, Size room);

}  // namespace window
