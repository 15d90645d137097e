// Pixel transforms that turn the system font into starting points for the decorative fonts.
// Each works on one glyph; bit 7 of a scan line is the leftmost of its 8 pixels.
#pragma once

#include "tools/fontc/bdf.h"

namespace transforms {

// Removes the rightmost pixel of every horizontal run of two or more: the system font's
// two-pixel stems become one pixel wide; single pixels stay.
bdf::Glyph Thin(const bdf::Glyph& glyph);

// Slants the glyph: scan lines above `row` move one pixel right.
bdf::Glyph Shear(const bdf::Glyph& glyph, int row);

// Squeezes columns 0-5 into columns 1-5 (columns 2 and 3 merge), leaving room on both
// sides for an outline.
bdf::Glyph Narrow(const bdf::Glyph& glyph);

// The ring of pixels around the glyph (its 8-neighbour dilation minus the glyph itself):
// strokes become hollow tubes.
bdf::Glyph Outline(const bdf::Glyph& glyph);

// Widens every stroke by one pixel toward the glyph's middle (columns 0-3 grow right,
// columns 4-7 grow left), so two-pixel stems become three without leaving columns 0-6.
bdf::Glyph EmboldenInward(const bdf::Glyph& glyph);

// Thickens horizontal strokes by copying each scan line onto the one below it, where that
// does not merge two separate strokes.
bdf::Glyph ThickenDown(const bdf::Glyph& glyph);

}  // namespace transforms
