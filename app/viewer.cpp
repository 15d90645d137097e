// SPDX-License-Identifier: MIT
#include "app/viewer.h"

#include <algorithm>

#include "app/viewer_info.h"
#include "app/viewer_look.h"
#include "formats/ansi.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/runtime.h"
#include "platform/types.h"
#include "platform/vga.h"
#include "platform/video.h"
#include "screens/art_scroll.h"

namespace {

constexpr int kPanColumns = 40;
constexpr int kScreenColumns = 80;
constexpr int kBitsPerByte = 10;  // a start bit, eight data bits, a stop bit

// An .ANS file arriving over a line at a baud rate, a display frame at a time.
struct Playback {
  bool on = false;  // started and not yet finished
  bool paused = false;
  int baud = kDefaultBaud;
  formats::AnsiStream stream;
  std::span<const std::uint8_t> text;  // the file's text, without its SAUCE record
  std::size_t fed = 0;                 // bytes of `text` read so far
  std::int64_t frames = 0;             // display frames the line has been sending for
};

struct ViewerState {
  const std::vector<ViewerFile>* files = nullptr;
  int index = 0;  // of the file shown
  int baud = 0;   // --baud, 0 if not given
  ViewerPiece piece;
  ArtScroll scroll;
  bool noteShown = false;
  Playback playback;
};

int FileCount(const ViewerState& state) { return static_cast<int>(state.files->size()); }

// The scroll over the piece's cells, keeping the rows and columns shown where they can be.
void Rescroll(ViewerState& state) {
  ArtScroll& s = state.scroll;
  const ViewerPiece& piece = state.piece;
  s.rows = piece.cells.data();
  s.rowBytes = piece.columns * 2;
  s.screenRows = ScreenRows(piece);
  s.lastRow = piece.rowCount;
  s.bottomRow = std::clamp(s.bottomRow, s.screenRows, s.lastRow);
  s.left = std::clamp(s.left, 0, piece.columns - kScreenColumns);
}

void ShowPiece(ViewerState& state) {
  ShowPieceLook(state.piece);
  // The part of a row below the last whole one (of 14-line characters: 8 lines of a 29th)
  // shows blanks, not what an earlier file left there.
  const int shown = (kScreenLines + state.piece.fontHeight - 1) / state.piece.fontHeight;
  for (int row = ScreenRows(state.piece) + 1; row <= shown; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      PokeText(CellOffset(column, row), ' ');
      PokeText(CellOffset(column, row) + 1, 0x07);
    }
  ShowArtRows(state.scroll);
  state.noteShown = !state.piece.note.empty();
  if (state.noteShown) ShowNoteLine(state.piece);
}

void StartPlayback(ViewerState& state) {
  Playback& p = state.playback;
  const ViewerFile& file = (*state.files)[static_cast<std::size_t>(state.index)];
  const formats::SauceSplit split = formats::SplitSauce(file.bytes);
  p = Playback{};
  p.on = true;
  p.baud = state.baud > 0 ? state.baud : kDefaultBaud;
  p.text = split.data;
  p.stream = formats::StartAnsi(formats::CharacterColumns(split.sauce, 0, kScreenColumns));
  TakeCells(state.piece, p.stream.canvas.picture);
  state.scroll.bottomRow = 0;
  state.scroll.left = 0;
  Rescroll(state);
  ShowArtRows(state.scroll);
}

// The file as it reads whole, where the playback left the rows and columns shown.
void FinishPlayback(ViewerState& state) {
  state.playback.on = false;
  state.piece = PieceOfFile((*state.files)[static_cast<std::size_t>(state.index)]);
  Rescroll(state);
  ShowArtRows(state.scroll);
}

// One display frame of the line: the bytes it has brought by the frame's end, and the screen
// following the cursor.
void PlayFrame(ViewerState& state) {
  Playback& p = state.playback;
  WaitVerticalRetrace();
  ++p.frames;
  // Bytes the line has brought in `frames` display frames of kDotsPerFrame dots.
  using pc::VideoTiming;
  const auto due = static_cast<std::size_t>(p.frames * VideoTiming::kDotsPerFrame * p.baud /
                                            (kBitsPerByte * VideoTiming::kDotsPerSecond));
  const std::size_t until = std::min(due, p.text.size());
  if (until == p.fed) return;
  for (; p.fed < until && !p.stream.ended; ++p.fed) formats::FeedAnsi(p.stream, p.text[p.fed]);
  if (p.stream.ended || p.fed >= p.text.size()) {
    FinishPlayback(state);
    return;
  }
  TakeCells(state.piece, p.stream.canvas.picture);
  ArtScroll& s = state.scroll;
  const int cursorRow = p.stream.canvas.row + 1;
  Rescroll(state);
  if (cursorRow > s.bottomRow) s.bottomRow = std::min(cursorRow, s.lastRow);
  if (cursorRow <= s.bottomRow - s.screenRows)
    s.bottomRow = std::max(cursorRow + s.screenRows - 1, s.screenRows);
  ShowArtRows(s);
}

void ShowFile(ViewerState& state, int index) {
  state.index = index;
  state.playback.on = false;
  state.piece = PieceOfFile((*state.files)[static_cast<std::size_t>(index)]);
  state.scroll = ArtScroll{};
  Rescroll(state);
  ShowArtTop(state.scroll);
  ShowPiece(state);
  if (state.baud > 0 && state.piece.ansiText && !state.noteShown) StartPlayback(state);
}

void Pan(ViewerState& state, int columns) {
  const int left = std::clamp(state.scroll.left + columns, 0, state.piece.columns - kScreenColumns);
  if (left == state.scroll.left) return;
  state.scroll.left = left;
  ShowArtRows(state.scroll);
}

// Space: start, pause or go on; Enter: finish.
void PlaybackKey(ViewerState& state, std::uint8_t key) {
  Playback& p = state.playback;
  if (key == pc::kCharSpace) {
    if (!p.on) {
      if (state.piece.ansiText) StartPlayback(state);
    } else {
      p.paused = !p.paused;
    }
  } else if (key == pc::kCharEnter && p.on) {
    FinishPlayback(state);
  }
}

void ExtendedKey(ViewerState& state, std::uint8_t key) {
  if (key == pc::kScanF1) {
    ShowPieceInfo(state.piece, state.scroll, state.index + 1, FileCount(state));
  } else if (key == pc::kScanLeft) {
    if (state.index > 0) ShowFile(state, state.index - 1);
  } else if (key == pc::kScanRight) {
    if (state.index + 1 < FileCount(state)) ShowFile(state, state.index + 1);
  } else if (key == pc::kScanHome) {
    ShowArtTop(state.scroll);
  } else if (key == pc::kScanEnd) {
    ShowArtBottom(state.scroll);
  } else if (key == pc::kScanCtrlRight) {
    Pan(state, kPanColumns);
  } else if (key == pc::kScanCtrlLeft) {
    Pan(state, -kPanColumns);
  } else {
    ScrollArt(state.scroll, key);
  }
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

void RunViewer(const std::vector<ViewerFile>& files, int baud) {
  InitConsole();
  SetBreakTermination(false);
  HideCursor();
  ViewerState state;
  state.files = &files;
  state.baud = baud;
  ShowFile(state, 0);
  std::uint8_t key = 0;
  do {
    // While a file plays, its frames go on until a key comes.
    if (state.playback.on && !state.playback.paused && !KeyAvailable()) {
      PlayFrame(state);
      key = 0xFF;
      continue;
    }
    key = ReadKeyCode();
    if (state.noteShown) {
      ShowArtRows(state.scroll);
      state.noteShown = false;
    }
    if (key != 0) {
      PlaybackKey(state, key);
      continue;
    }
    ExtendedKey(state, ReadKeyCode());
    key = 0;
  } while (key != pc::kCharEsc);
  ShutDown();
  EndProgram(0);
}
