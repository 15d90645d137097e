// SPDX-License-Identifier: MIT
// Pixel transforms that turn the system font into starting points for the decorative fonts.
// Each works on one glyph; bit 7 of a scan line is the leftmost of its 8 pixels.
#pragma once

#include "tools/fontc/bdf.h"

namespace transforms {

// Removes the rightmost pixel of every horizontal run of two or more: the system font's
// two-pixel stems become one pixel wide; single pixels stay.
bdf::Glyph Thin(const bdf::Glyph& glyph);

// Squeezes columns 0-5 into columns 1-5 (columns 2 and 3 merge), leaving room on both
// sides for an outline.
bdf::Glyph Narrow(const bdf::Glyph& glyph);

// The ring of pixels around the glyph (its 8-neighbour dilation minus the glyph itself):
// strokes become hollow tubes.
bdf::Glyph Outline(const bdf::Glyph& glyph);

// Widens every run of one or two pixels (stems and diagonals) by one pixel: toward the
// nearer cell edge when there is room, otherwise toward the middle, never into column 7
// and never closing the gap to the next stroke. Longer runs (horizontals) are kept.
bdf::Glyph Embolden(const bdf::Glyph& glyph);

}  // namespace transforms
