// SPDX-License-Identifier: MIT
// What the viewer says about a piece: the note line over the art, and the F1 box.
#pragma once

#include "app/viewer_piece.h"

// The piece's note on screen row 25, over the art, white on red.
void ShowNoteLine(const ViewerPiece& piece);

// The F1 box, in the standard look over the art: the file's name and its place among the
// files given, its SAUCE title, author, group, date and size, its format and size in cells,
// its note and the keys. Waits for a key and consumes one code; then the screen and the
// piece's look come back.
void ShowPieceInfo(const ViewerPiece& piece, int number, int count);
