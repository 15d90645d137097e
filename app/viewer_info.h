// SPDX-License-Identifier: MIT
// What the viewer says about a piece: the note line over the art, and the F1 box.
#pragma once

#include "app/viewer_piece.h"
#include "screens/art_scroll.h"

// The piece's note on the screen's last row, over the art, white on red.
void ShowNoteLine(const ViewerPiece& piece);

// The F1 box, over the screen in the standard look: the file's name and its place among the
// files given; its SAUCE title, author, group, date, data and file type, flags and font
// name, and every comment line; its size, format and size in cells, the font and character
// size it is shown in, the columns shown of a piece wider than the screen; its note; the keys.
// Up, Down, PgUp, PgDn, Home and End scroll a box with more lines than it has room for; any
// other key closes it (consuming its codes), and the piece's look and rows come back.
void ShowPieceInfo(const ViewerPiece& piece, const ArtScroll& scroll, int number, int count);
