// SPDX-License-Identifier: MIT
// Scrolling an 80-column art piece over the whole screen, by row (Down, Up) and by pages of
// 24 rows (PgDn, PgUp): the artwork viewer's steps, shared by the magazine's art pieces and
// the viewer of the scene's files.
#pragma once

#include <cstdint>

struct ArtScroll {
  const std::uint8_t* rows = nullptr;  // 160 bytes a row (character, attribute), top row first
  int lastRow = 25;                    // the piece's last art row, 25 or more
  int bottomRow = 25;                  // the art row shown on screen row 25
};

// Shows art rows 1-25 on the screen and makes row 25 the bottom row.
void ShowArtTop(ArtScroll& art);
// Shows the 25 rows up to the bottom row again, over whatever covered them.
void ShowArtRows(const ArtScroll& art);
// Down, Up, PgDn and PgUp (scan codes) move the piece within its rows: a step down deletes
// screen row 1 and writes the next art row on row 25, a step up the other way round. True
// when the code is one of those four keys, whether or not the piece could move.
bool ScrollArt(ArtScroll& art, std::uint8_t scanCode);
