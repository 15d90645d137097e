// SPDX-License-Identifier: MIT
#include "app/viewer.h"

#include "app/viewer_info.h"
#include "app/viewer_look.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/runtime.h"
#include "platform/video.h"
#include "screens/art_scroll.h"

namespace {

struct ViewerState {
  const std::vector<ViewerFile>* files = nullptr;
  int index = 0;  // of the file shown
  ViewerPiece piece;
  ArtScroll scroll;
  bool noteShown = false;
};

int FileCount(const ViewerState& state) { return static_cast<int>(state.files->size()); }

void ShowFile(ViewerState& state, int index) {
  state.index = index;
  state.piece = PieceOfFile((*state.files)[static_cast<std::size_t>(index)]);
  state.scroll = ArtScroll{state.piece.rows.data(), state.piece.lastRow};
  ShowPieceLook(state.piece);
  ShowArtTop(state.scroll);
  state.noteShown = !state.piece.note.empty();
  if (state.noteShown) ShowNoteLine(state.piece);
}

void ShutDown() {
  ShowStandardLook();
  SetTextColor(7);
  SetTextBackground(0);
  ClearWindow();
  ShowCursor();
  SetBreakTermination(true);
}

}  // namespace

void RunViewer(const std::vector<ViewerFile>& files) {
  InitConsole();
  SetBreakTermination(false);
  HideCursor();
  ViewerState state;
  state.files = &files;
  ShowFile(state, 0);
  std::uint8_t key = 0;
  do {
    key = ReadKeyCode();
    if (state.noteShown) {
      ShowArtRows(state.scroll);
      state.noteShown = false;
    }
    if (key != 0) continue;
    key = ReadKeyCode();
    if (key == pc::kScanF1) {
      ShowPieceInfo(state.piece, state.index + 1, FileCount(state));
    } else if (key == pc::kScanLeft) {
      if (state.index > 0) ShowFile(state, state.index - 1);
    } else if (key == pc::kScanRight) {
      if (state.index + 1 < FileCount(state)) ShowFile(state, state.index + 1);
    } else {
      ScrollArt(state.scroll, key);
    }
  } while (key != pc::kCharEsc);
  ShutDown();
  EndProgram(0);
}
