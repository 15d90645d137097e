// SPDX-License-Identifier: MIT
// The adapter's power-on look in the formats' terms: what a file without a font or palette
// of its own is shown in, and what a writer puts in a format that must carry them.
#pragma once

#include "formats/picture.h"

namespace formats {

// The adapter's own 256 glyphs, 8x16 (the system font).
Font SystemFont();

// The 16 text colours as the adapter's DAC gives them at start: entries 0-5, 20, 7 and 56-63.
Palette StandardPalette();

}  // namespace formats
