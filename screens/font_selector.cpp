// SPDX-License-Identifier: MIT
#include "screens/font_selector.h"

#include <string_view>

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/video.h"
#include "resources/load_font.h"
#include "resources/resources.h"
#include "screens/help_overlay.h"
#include "screens/last_key.h"

namespace {

// Lets the user pick one of five fonts in a 17-row box that slides over the screen. FontSelector
// saves the whole screen first, because ShowTemplateCell needs those cells behind the transparent
// parts of the box at each step and the roll-up puts them back row by row. Between the slides,
// WriteName repaints the old and new names and LoadFont applies each change at once.
constexpr std::string_view kFontNames[5] = {"Razorline Prime     [Kv]", "Hollow Circuit      [Kv]",
                                            "Sl4bb3d Bl0x        [Rn]", "Cr0wn GoTHiKa       [Rn]",
                                            "System Font  [Stock ROM]"};
constexpr int kBoxRows = 17;

// Template cell (column, templateRow) at screen cell (column, row); a transparent template
// cell shows the saved screen's own cell.
void ShowTemplateCell(const SavedScreen& saved, int column, int templateRow, int row) {
  const int from = CellOffset(column, templateRow);
  const int to = CellOffset(column, row);
  if (FontBoxTemplate[static_cast<std::size_t>(from)] == kTransparentCell) {
    PokeText(to, saved[static_cast<std::size_t>(to)]);
    PokeText(to + 1, saved[static_cast<std::size_t>(to) + 1]);
  } else {
    PokeText(to, FontBoxTemplate[static_cast<std::size_t>(from)]);
    PokeText(to + 1, FontBoxTemplate[static_cast<std::size_t>(from) + 1]);
  }
}

// Fonts 1-5 land on rows 10-14.
void WriteName(std::uint8_t font, int background, int foreground) {
  GotoCell(27, font + 9);
  SetTextBackground(background);
  SetTextColor(foreground);
  WriteText(kFontNames[font - 1]);
}

}  // namespace

void FontSelector(ProgramState& state, std::uint8_t& currentFont) {
  SavedScreen saved;
  CopyFromTextBuffer(saved.data(), 0, kScreenBytes);

  // The box slides down from the top edge, its bottom row first.
  for (int step = 1; step <= kBoxRows; ++step)
    for (int row = step; row >= 1; --row)
      for (int column = 1; column <= 80; ++column)
        ShowTemplateCell(saved, column, row + kBoxRows - step, row);

  WriteName(currentFont, 4, 15);
  do {
    // An ordinary key goes straight to the loop's test, where Enter or Esc ends it; only extended
    // keys reach the branches below.
    if (!ReadLastKey(state)) continue;
    if (state.lastKey == pc::kScanF1) {
      HelpOverlay();
    } else if (state.lastKey == pc::kScanDown && currentFont < 5) {
      WriteName(currentFont, 0, 7);
      ++currentFont;
      WriteName(currentFont, 4, 15);
      LoadFont(currentFont);
    } else if (state.lastKey == pc::kScanUp && currentFont != 1) {
      WriteName(currentFont, 0, 7);
      --currentFont;
      WriteName(currentFont, 4, 15);
      LoadFont(currentFont);
    }
  } while (state.lastKey != pc::kCharEnter && state.lastKey != pc::kCharEsc);

  // WriteName last set background 4, which must not carry over into the caller's text.
  SetTextBackground(0);
  // The menus test the last key again after this returns, so the Enter or Esc that closed the box
  // must not act there too.
  state.lastKey = 0;

  // The box rolls back up, uncovering one saved row per step.
  for (int step = 1; step <= kBoxRows; ++step) {
    // Step 1 only uncovers row 17; at step 2 rows 1-15 show template rows 2-16 and row 16 is
    // uncovered.
    for (int row = 1; row <= kBoxRows - step; ++row)
      for (int column = 1; column <= 80; ++column)
        ShowTemplateCell(saved, column, row + step - 1, row);
    const int uncovered = CellOffset(1, kBoxRows + 1 - step);
    CopyToTextBuffer(saved.data() + uncovered, uncovered, 160);
  }
}
