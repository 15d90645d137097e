// SPDX-License-Identifier: MIT
// The adapter's look for a piece: font, the 16 text colours and what attribute bit 7 means.
#pragma once

#include "app/viewer_piece.h"

// The power-on look: the adapter's own font, the standard colours, bit 7 blinking.
void ShowStandardLook();
// The standard look changed as the piece asks: the magazine's start-up font for a source,
// the file's own font and palette, bright backgrounds for iCE colours.
void ShowPieceLook(const ViewerPiece& piece);
