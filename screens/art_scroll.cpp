// SPDX-License-Identifier: MIT
#include "screens/art_scroll.h"

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/types.h"
#include "platform/video.h"

namespace {

constexpr int kPage = 24;

void CopyArtRow(const ArtScroll& art, int artRow, int screenRow) {
  CopyToTextBuffer(art.rows + CellOffset(1, artRow), CellOffset(1, screenRow), 160);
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

}  // namespace

void ShowArtTop(ArtScroll& art) {
  art.bottomRow = 25;
  ShowArtRows(art);
}

void ShowArtRows(const ArtScroll& art) {
  for (int row = 1; row <= 25; ++row) CopyArtRow(art, art.bottomRow - 25 + row, row);
}

bool ScrollArt(ArtScroll& art, std::uint8_t scanCode) {
  if (scanCode == pc::kScanDown) {
    if (art.lastRow > art.bottomRow) StepDown(art);
  } else if (scanCode == pc::kScanUp) {
    if (art.bottomRow > 25) StepUp(art);
  } else if (scanCode == pc::kScanPgDn) {
    for (int i = 0; i < kPage; ++i)
      if (art.lastRow > art.bottomRow) StepDown(art);
  } else if (scanCode == pc::kScanPgUp) {
    for (int i = 0; i < kPage; ++i)
      if (art.bottomRow > 25) StepUp(art);
  } else {
    return false;
  }
  return true;
}
