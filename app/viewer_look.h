// SPDX-License-Identifier: MIT
// The adapter's look for a piece: font and character size, letter spacing, the 16 text
// colours, what attribute bit 7 means, and the monitor's shape.
#pragma once

#include "app/viewer_piece.h"

// The power-on look: the adapter's own font in 9x16 characters, one font map, the standard
// colours, bit 7 blinking, the 4:3 shape.
void ShowStandardLook();
// The standard look changed as the piece asks: its font at its character height (a second
// font map for a 512-character font, chosen by attribute bit 3, with colours 8-15 shown as
// 0-7), the magazine's start-up font for a source, 8-dot characters, its palette, bright
// backgrounds for iCE colours, square pixels.
void ShowPieceLook(const ViewerPiece& piece);
