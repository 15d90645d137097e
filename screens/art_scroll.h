// SPDX-License-Identifier: MIT
// Scrolling an art piece over the whole screen, by row (Down, Up) and by pages of a screenful
// less one row (PgDn, PgUp): the artwork viewer's steps, shared by the magazine's art pieces
// (80 columns on 25 rows: 24-row pages) and the viewer of the scene's files, whose pieces may
// be wider than the screen (it shows 80 of their columns) and whose screen may have more rows.
#pragma once

#include <cstdint>

struct ArtScroll {
  const std::uint8_t* rows = nullptr;  // `rowBytes` bytes a row (character, attribute), top first
  int lastRow = 25;                    // the piece's last art row, a screenful or more
  int bottomRow = 25;                  // the art row shown on the screen's last row
  int screenRows = 25;                 // rows on screen
  int rowBytes = 160;                  // bytes of a row of `rows`: 160 or more
  int left = 0;                        // the first column shown, from 0
};

// Shows the art rows from the top on the screen and makes the screen's last row the bottom row.
void ShowArtTop(ArtScroll& art);
// The same with the piece's last row at the bottom.
void ShowArtBottom(ArtScroll& art);
// Shows the rows up to the bottom row again, over whatever covered them.
void ShowArtRows(const ArtScroll& art);
// Down, Up, PgDn and PgUp (scan codes) move the piece within its rows: on 25 rows a step down
// deletes screen row 1 and writes the next art row on row 25, a step up the other way round
// (on other screens the rows are written again). True when the code is one of those four keys,
// whether or not the piece could move.
bool ScrollArt(ArtScroll& art, std::uint8_t scanCode);
