// SPDX-License-Identifier: MIT
#include "screens/art_scroll.h"

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/types.h"
#include "platform/video.h"

namespace {

// Shows a screenful of an art piece and moves it by rows, with bottomRow as the one record of the
// position. On a 25-row screen the rows already shown are shifted by a line and one art row is
// copied in per step; on other heights the new position is clamped and the whole screen copied
// again.
constexpr int kConsoleRows = 25;  // the console's window, in which lines are deleted and inserted

void CopyArtRow(const ArtScroll& art, int artRow, int screenRow) {
  // With 200-byte rows and left at 10, art row 3 starts at byte 2 * 200 + 20 = 420; 160 bytes fill
  // the 80 screen columns.
  CopyToTextBuffer(art.rows + static_cast<long>(artRow - 1) * art.rowBytes + art.left * 2,
                   CellOffset(1, screenRow), 160);
}

void StepDown(ArtScroll& art) {
  GotoCell(1, 1);
  DeleteLine();
  ++art.bottomRow;
  CopyArtRow(art, art.bottomRow, 25);
}

void StepUp(ArtScroll& art) {
  GotoCell(1, 1);
  InsertLine();
  --art.bottomRow;
  CopyArtRow(art, art.bottomRow - 24, 1);
}

// Up to `rows` rows down (or up, when negative), within the piece's rows.
void Move(ArtScroll& art, int rows) {
  if (art.screenRows == kConsoleRows) {
    // Steps past the end do nothing: a page of 24 from row 90 of 100 makes 10 steps.
    for (int i = 0; i < rows; ++i)
      if (art.lastRow > art.bottomRow) StepDown(art);
    for (int i = 0; i > rows; --i)
      if (art.bottomRow > art.screenRows) StepUp(art);
    return;
  }
  int bottom = art.bottomRow + rows;
  if (bottom > art.lastRow) bottom = art.lastRow;
  if (bottom < art.screenRows) bottom = art.screenRows;
  if (bottom == art.bottomRow) return;
  art.bottomRow = bottom;
  ShowArtRows(art);
}

}  // namespace

void ShowArtTop(ArtScroll& art) {
  art.bottomRow = art.screenRows;
  ShowArtRows(art);
}

void ShowArtBottom(ArtScroll& art) {
  art.bottomRow = art.lastRow;
  ShowArtRows(art);
}

void ShowArtRows(const ArtScroll& art) {
  for (int row = 1; row <= art.screenRows; ++row)
    CopyArtRow(art, art.bottomRow - art.screenRows + row, row);
}

bool ScrollArt(ArtScroll& art, std::uint8_t scanCode) {
  const int page = art.screenRows - 1;
  if (scanCode == pc::kScanDown) {
    Move(art, 1);
  } else if (scanCode == pc::kScanUp) {
    Move(art, -1);
  } else if (scanCode == pc::kScanPgDn) {
    Move(art, page);
  } else if (scanCode == pc::kScanPgUp) {
    Move(art, -page);
  } else {
    return false;
  }
  return true;
}
