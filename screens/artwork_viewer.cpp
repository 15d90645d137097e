#include "screens/artwork_viewer.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "screens/help_overlay.h"

namespace {

constexpr std::uint16_t kRecordBytes = 24000;

void CopyArtRow(const std::uint8_t* record, int artRow, int screenRow) {
  CopyToTextBuffer(record + CellOffset(1, artRow), CellOffset(1, screenRow), 160);
}

void StepDown(const std::uint8_t* record, int& bottomRow) {
  GotoCell(1, 1);
  DeleteLine();
  ++bottomRow;
  CopyArtRow(record, bottomRow, 25);
}

void StepUp(const std::uint8_t* record, int& bottomRow) {
  GotoCell(1, 1);
  InsertLine();
  --bottomRow;
  CopyArtRow(record, bottomRow - 24, 1);
}

}  // namespace

void ArtworkViewer(std::uint8_t piece, std::uint8_t lastRow) {
  ClearWindow();
  std::uint8_t* record = AllocBlock(kRecordBytes);
  RecordFile art;
  OpenRecordFileUnchecked(art, "KOR_ANSI.DAT", kRecordBytes);
  SeekRecordUnchecked(art, piece - 1u);
  ReadRecordUnchecked(art, record);
  CloseRecordFileUnchecked(art);
  // A missing or short art file stops the program here, on the cleared screen, rather than
  // showing memory that was never read from the file.
  CheckIo();

  for (int row = 1; row <= 25; ++row) CopyArtRow(record, row, row);
  int bottomRow = 25;
  std::uint8_t key = 0;
  do {
    key = ReadKeyCode();
    if (key != 0) continue;
    key = ReadKeyCode();
    if (key == pc::kScanF1) {
      HelpOverlayPlain();
    } else if (key == pc::kScanDown) {
      if (lastRow > bottomRow) StepDown(record, bottomRow);
    } else if (key == pc::kScanUp) {
      if (bottomRow > 25) StepUp(record, bottomRow);
    } else if (key == pc::kScanPgDn) {
      for (int i = 0; i < 24; ++i)
        if (lastRow > bottomRow) StepDown(record, bottomRow);
    } else if (key == pc::kScanPgUp) {
      for (int i = 0; i < 24; ++i)
        if (bottomRow > 25) StepUp(record, bottomRow);
    }
  } while (key != pc::kCharEsc);
  FreeBlock(record, kRecordBytes);
}
