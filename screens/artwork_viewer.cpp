// SPDX-License-Identifier: MIT
#include "screens/artwork_viewer.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/memory.h"
#include "screens/art_scroll.h"
#include "screens/help_overlay.h"

namespace {

constexpr std::uint16_t kRecordBytes = 24000;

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

  ArtScroll scroll{record, lastRow};
  ShowArtTop(scroll);
  std::uint8_t key = 0;
  do {
    key = ReadKeyCode();
    if (key != 0) continue;
    key = ReadKeyCode();
    if (key == pc::kScanF1) {
      HelpOverlayPlain();
    } else {
      ScrollArt(scroll, key);
    }
  } while (key != pc::kCharEsc);
  FreeBlock(record, kRecordBytes);
}
