// SPDX-License-Identifier: MIT
#include "screens/article_reader.h"

#include <string>

#include "effects/fades.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/video.h"
#include "resources/crunch.h"
#include "screens/font_selector.h"
#include "screens/help_overlay.h"
#include "screens/last_key.h"
#include "screens/percentage.h"
#include "screens/position_gauge.h"

namespace {

// The text window: screen columns 3-78 of rows 8-21, 14 lines of 76 characters. The peek
// rows above it use the same columns.
constexpr int kTextLeft = 3, kTextRight = 78, kTextTop = 8, kTextBottom = 21;
constexpr int kTextWidth = kTextRight - kTextLeft + 1;
constexpr int kWindowRows = kTextBottom - kTextTop + 1;

// Columns of the peek rows 4-7 that carry the frame's art and are never written.
bool IsArtCell(int row, int column) {
  switch (row) {
    case 4:
      return (column >= 3 && column <= 8) || (column >= 10 && column <= 12) ||
             (column >= 20 && column <= 22) || column == 37 || column == 55 || column == 56 ||
             (column >= 71 && column <= 73);
    case 5:
      return (column >= 3 && column <= 11) || column == 37 || (column >= 54 && column <= 56);
    case 6:
      return (column >= 5 && column <= 11) || (column >= 36 && column <= 38) || column == 55;
    case 7:
      return column == 37;
    default:
      return false;
  }
}

std::string_view Line(ProgramState& state, int k) { return ArticleLine(state, k).view(); }

// The line on the window's last row.
int BottomLine(const ProgramState& state) { return state.topLine + kWindowRows - 1; }

void WriteMarkers() {
  GotoCell(5, 3);
  WriteChar('*');
  GotoCell(10, 3);
  WriteChar('*');
}

// A header line cut to its field, so a long one never runs over the frame. Pack text is
// written cell by cell: no byte of it moves the cursor out of its field.
void WriteField(int column, int row, const HeaderLine& line, std::size_t width) {
  GotoCell(column, row);
  WriteCells(line.view().substr(0, width));
}

void UpdatePeekRows(ProgramState& state) {
  for (int i = 1; i <= 4; ++i) {
    const int k = state.topLine - i;
    WritePeekRow(kTextTop - i, k >= 1 ? Line(state, k) : std::string_view());
  }
}

void SetTarget(ProgramState& state) {
  // Needs no case for a short article: the reader loop scrolls only when there are more than 14
  // lines.
  state.targetPercentage = PercentageOf(BottomLine(state), state.lineCount);
}

}  // namespace

void WritePeekRow(int row, std::string_view line) {
  SetTextColor(2);
  std::string padded(line.substr(0, kTextWidth));
  // Padding to all 76 columns lets a short or empty line wipe the longer text it replaces, and
  // keeps the one-character substr below within the string.
  padded.resize(kTextWidth, ' ');
  for (int column = kTextLeft; column <= kTextRight; ++column) {
    // Text is hidden by the art, not shifted around it: on row 7 the character at index 34 falls
    // on column 37 and is left out.
    if (IsArtCell(row, column)) continue;
    GotoCell(column, row);
    WriteCells(std::string_view(padded).substr(static_cast<std::size_t>(column - kTextLeft), 1));
  }
}

void SetUpReader(ProgramState& state) {
  EnableInterrupts();
  WaitVerticalRetrace();
  ClearWindow();
  WaitVerticalRetrace();
  DrawReaderFrame();
  WriteDacEntry(1, 42, 0, 0);
  SetTextBackground(0);
  SetTextColor(4);
  WriteMarkers();
  SetTextBackground(4);
  SetTextColor(3);
  WriteField(66, 2, state.header.date, 13);
  WriteField(11, 24, state.header.title, 33);
  WriteField(12, 23, state.header.author, 32);
  SetTextBackground(0);
  WriteDacEntry(2, 0, 42, 0);
  SetTextColor(2);
  for (int row = kTextTop; row <= kTextBottom; ++row) {
    const int k = row - kTextTop + 1;
    // Line k sits on row k + 7; a short article leaves the rows after its last line as the frame
    // drew them.
    if (k > state.lineCount) continue;
    GotoCell(kTextLeft, row);
    WriteCells(Line(state, k));
  }
  state.targetPercentage = static_cast<std::int16_t>(
      state.lineCount <= kWindowRows ? 100 : PercentageOf(kWindowRows, state.lineCount));
  DrawPositionGauge(state.targetPercentage);
  state.topLine = 1;
}

void ScrollDownOneLine(ProgramState& state) {
  SetTextColor(2);
  ++state.topLine;
  // Has to follow the change of topLine, from which the bottom line is worked out.
  SetTarget(state);
  // The small window limits the deletion to the text rows, so the frame and the peek rows stay
  // put. The full window must be back before the new line is placed, as its position is given in
  // screen coordinates.
  SetWindow(kTextLeft, kTextTop, kTextRight, kTextBottom);
  DeleteLine();
  SetWindow(1, 1, 80, 25);
  GotoCell(kTextLeft, kTextBottom);
  WriteCells(Line(state, BottomLine(state)));
  UpdatePeekRows(state);
}

void ScrollUpOneLine(ProgramState& state) {
  SetTextColor(2);
  --state.topLine;
  SetTarget(state);
  SetWindow(kTextLeft, kTextTop, kTextRight, kTextBottom);
  InsertLine();
  SetWindow(1, 1, 80, 25);
  GotoCell(kTextLeft, kTextTop);
  WriteCells(Line(state, state.topLine));
  UpdatePeekRows(state);
}

void ArticleReader(ProgramState& state) {
  SetUpReader(state);
  FadeIn(state, 10);
  WriteDacEntry(1, 42, 0, 0);
  SetTextColor(1);
  WriteMarkers();
  state.pulseLevel = 42;
  state.pulseStep = -1;
  // SetUpReader has already drawn the gauge at this value, so it stays still until the first
  // scroll.
  state.shownPercentage = static_cast<std::uint8_t>(state.targetPercentage);
  state.frameCounter = 0;

  auto canGoDown = [&] { return BottomLine(state) < state.lineCount; };
  for (;;) {
    // The level swings between 0 and 80 but red is capped at 50, so the colour rests at its
    // brightest for about 60 passes before it falls again.
    state.pulseLevel = static_cast<std::int8_t>(state.pulseLevel + state.pulseStep);
    if (state.pulseLevel < 0) {
      state.pulseStep = 1;
      state.pulseLevel = 0;
    }
    if (state.pulseLevel > 80) {
      state.pulseStep = -1;
      state.pulseLevel = 80;
    }
    state.redLevel = static_cast<std::uint8_t>(state.pulseLevel > 50 ? 50 : state.pulseLevel);
    // This wait paces the loop, tying the speed of the pulse and the gauge to the screen refresh.
    WaitVerticalRetrace();
    WriteDacEntry(1, state.redLevel, 0, 0);

    // The gauge moves one percent every fifth pass: from 30 to a target of 40 takes 50 passes.
    // Scrolling only sets the target, and the gauge catches up later.
    if (++state.frameCounter > 4) {
      state.frameCounter = 0;
      if (state.shownPercentage != state.targetPercentage) {
        state.shownPercentage = static_cast<std::uint8_t>(
            state.shownPercentage + (state.shownPercentage < state.targetPercentage ? 1 : -1));
        DrawPositionGauge(state.shownPercentage);
      }
    }

    // Ending the pass here also keeps an old lastKey from being acted on again.
    if (!KeyAvailable()) continue;
    if (ReadLastKey(state)) {
      if (state.lastKey == pc::kScanF1) {
        HelpOverlay();
      } else if (state.lastKey == pc::kScanAltF) {
        FontSelector(state, state.currentFont);
      } else if (state.lastKey == pc::kScanDown) {
        if (canGoDown()) ScrollDownOneLine(state);
      } else if (state.lastKey == pc::kScanUp) {
        if (state.topLine > 1) ScrollUpOneLine(state);
      } else if (state.lastKey == pc::kScanPgDn) {
        if (canGoDown()) {
          int moved = 0;
          do {
            ScrollDownOneLine(state);
          } while (++moved < kWindowRows && BottomLine(state) != state.lineCount);
        }
      } else if (state.lastKey == pc::kScanPgUp) {
        if (state.topLine > 1) {
          int moved = 0;
          do {
            ScrollUpOneLine(state);
          } while (++moved < kWindowRows && state.topLine != 1);
        }
      }
    }
    if (state.lastKey == pc::kCharEsc) break;
  }

  // The markers leave colour 1 first, or they would turn blue when DAC entry 1 is rewritten.
  SetTextColor(4);
  WriteMarkers();
  WriteDacEntry(1, 0, 0, 42);
}
