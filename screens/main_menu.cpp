// SPDX-License-Identifier: MIT
#include "screens/main_menu.h"

#include "effects/fades.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "resources/crunch.h"
#include "resources/resources.h"
#include "screens/accent.h"
#include "screens/font_selector.h"
#include "screens/help_overlay.h"
#include "screens/last_key.h"
#include "screens/section_menu.h"

namespace {

// Lets the user pick a section and runs its menu, in a loop that ends when Esc is pressed here.
// CaptureMenuRows has to run before MainMenu, since SectionMenu brings the captured rows back on
// its way out. ChooseSection works with menu positions and SectionMenu with section numbers, so
// MainMenu converts between them with SwapLastTwo. Labels are written in colour 5 for the accent
// ramps and in 7 between them, with the selected one left in 5.
void WriteLabel(int position) {
  GotoCell(35, position + 3);
  WriteText(MenuLabels[static_cast<std::size_t>(position - 1)].view());
}

void WriteAllLabels(int colour) {
  SetTextColor(colour);
  for (int position = 1; position <= 5; ++position) WriteLabel(position);
}

// Menu positions 4 and 5 show Artwork and Interviews, sections 5 and 4; the map is its own
// inverse.
int SwapLastTwo(int n) { return n == 4 ? 5 : n == 5 ? 4 : n; }

// The caller checks that selection + by stays within 1-5.
void MoveHighlight(int& selection, int by) {
  SetTextColor(7);
  WriteLabel(selection);
  selection += by;
  SetTextColor(5);
  WriteLabel(selection);
}

// Fades the labels in under the highlight and takes keys until Enter, which fades them out
// and returns true, or Esc, which returns false.
bool ChooseSection(ProgramState& state, AccentPulseState& pulse, int& selection) {
  WriteAllLabels(5);
  AccentRampUp();
  WriteAllLabels(7);
  SetTextColor(5);
  WriteLabel(selection);

  int outcome = 0;
  while (outcome == 0) {
    AccentPulse(pulse);
    // ReadLastKey waits for a key, so it is called only when one is there; otherwise the pulse
    // would stand still.
    if (!KeyAvailable()) continue;
    if (ReadLastKey(state)) {
      if (state.lastKey == pc::kScanAltF) {
        FontSelector(state, state.currentFont);
      } else if (state.lastKey == pc::kScanF1) {
        HelpOverlay();
      } else if (state.lastKey == pc::kScanDown) {
        if (selection < 5) MoveHighlight(selection, 1);
      } else if (state.lastKey == pc::kScanUp) {
        if (selection > 1) MoveHighlight(selection, -1);
      }
    }
    // Reached after extended keys too: a font box closed with Enter has left the last key at 0, so
    // it does not open a section.
    if (state.lastKey == pc::kCharEnter) outcome = 1;
    if (state.lastKey == pc::kCharEsc) outcome = 2;
  }
  if (outcome == 2) return false;

  AccentToGrey();
  WriteAllLabels(5);
  AccentRampDown();
  return true;
}

}  // namespace

void ShowMainMenuScreen(ProgramState& state) {
  SetTextBackground(0);
  ClearWindow();
  DrawMainMenuScreen();
  CaptureMenuRows(state);
  FadeIn(state, 5);
}

void CaptureMenuRows(ProgramState& state) {
  state.savedMenuChars = reinterpret_cast<std::uint16_t*>(AllocBlock(kCellGridBytes));
  state.savedMenuAttributes = reinterpret_cast<std::uint16_t*>(AllocBlock(kCellGridBytes));
  for (int row = 11; row <= 22; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Row 12, column 3 gives index 82: 80 cells for row 11 and two more.
      const int index = (row - 11) * 80 + (column - 1);
      DisableInterrupts();
      state.savedMenuChars[index] = PeekText(CellOffset(column, row));
      state.savedMenuAttributes[index] = PeekText(CellOffset(column, row) + 1);
      EnableInterrupts();
    }
}

void MainMenu(ProgramState& state, int openSection, int openEntry) {
  ClearListWindow();
  AccentPulseState pulse;
  AccentToBlack();
  // Section 4 puts the highlight on position 5.
  int selection = openSection != 0 ? SwapLastTwo(openSection) : 1;
  for (;;) {
    // A given section skips the choice on the first pass; both arguments are zeroed below, so
    // later passes ask.
    if (openSection == 0 && !ChooseSection(state, pulse, selection)) return;
    openSection = 0;
    const int section = SwapLastTwo(selection);
    SectionMenu(state, section, openEntry);
    openEntry = 0;
    selection = SwapLastTwo(section);
    ClearListWindow();
  }
}
