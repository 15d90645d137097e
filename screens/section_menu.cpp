// SPDX-License-Identifier: MIT
#include "screens/section_menu.h"

#include <algorithm>
#include <string>

#include "content/catalogue.h"
#include "effects/curtain.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "screens/accent.h"
#include "screens/article_opening.h"
#include "screens/artwork_viewer.h"
#include "screens/font_selector.h"
#include "screens/help_overlay.h"
#include "screens/last_key.h"

namespace {

// Shows one section's titles and opens what is chosen, until Esc. SectionMenu draws the banner and
// titles, then alternates between a key loop and OpenArticle or ViewArtPiece, without redrawing
// the titles in between. ViewArtPiece therefore saves and restores the whole screen around the
// viewer. On Esc the titles fade and RestoreMenuRows puts back the rows that the main menu
// captured in the state, so that capture must have run before.
int Count(const ProgramState& state, int section) {
  return state.articleCount[static_cast<std::size_t>(section - 1)];
}

// Titles come from the packs: written cell by cell, so no byte of one leaves its row.
void WriteTitle(ProgramState& state, int section, int entry) {
  GotoCell(29, entry + 3);
  WriteCells(CentreTitle(TitleOf(state, section, entry)).view());
}

void WriteAllTitles(ProgramState& state, int section, int colour) {
  SetTextColor(colour);
  for (int entry = 1; entry <= Count(state, section); ++entry) WriteTitle(state, section, entry);
}

void MoveHighlight(ProgramState& state, int section, int& selection, int by) {
  SetTextColor(7);
  WriteTitle(state, section, selection);
  selection += by;
  SetTextColor(5);
  WriteTitle(state, section, selection);
}

// piece must be 1-4, the range ArtworkLastRows covers.
void ViewArtPiece(int piece) {
  std::uint8_t* saved = AllocBlock(kScreenBytes);
  CopyFromTextBuffer(saved, 0, kScreenBytes);
  ResetContentColours();
  ArtworkViewer(static_cast<std::uint8_t>(piece),
                ArtworkLastRows[static_cast<std::size_t>(piece - 1)]);
  CopyToTextBuffer(saved, 0, kScreenBytes);
  FreeBlock(saved, kScreenBytes);
}

// The reverse curtain: the main menu's captured rows come back onto rows 11-22.
void RestoreMenuRows(const ProgramState& state) {
  auto* characters = reinterpret_cast<std::uint16_t*>(AllocBlock(kCellGridBytes));
  auto* attributes = reinterpret_cast<std::uint16_t*>(AllocBlock(kCellGridBytes));
  // The curtain gets copies, so the captured rows stay as they were for the next return to the
  // main menu.
  for (int i = 0; i < 12 * 80; ++i) {
    characters[i] = state.savedMenuChars[i];
    attributes[i] = state.savedMenuAttributes[i];
  }
  RunCurtain(characters, attributes);
  FreeBlock(reinterpret_cast<std::uint8_t*>(attributes), kCellGridBytes);
  FreeBlock(reinterpret_cast<std::uint8_t*>(characters), kCellGridBytes);
}

}  // namespace

HeaderLine CentreTitle(const CatalogueTitle& title) {
  HeaderLine centred;
  // A title of 9 characters gets 6 spaces; the longest, 20, gets 1, so the count cannot go
  // negative.
  centred.assign(std::string(static_cast<std::size_t>((22 - title.length) / 2), ' ') +
                 std::string(title.view()));
  return centred;
}

void SectionMenu(ProgramState& state, int section, int openEntry) {
  FillArtworkTitles(state);
  BannerCurtain(static_cast<std::uint8_t>(section));
  ClearListWindow();
  AccentPulseState pulse;
  AccentToBlack();
  int selection = 1;
  // With no entries there is nothing to open, and std::clamp below needs an upper bound of at
  // least 1.
  if (Count(state, section) == 0) openEntry = 0;
  // Entry 6 in a section of 4 becomes 4.
  if (openEntry != 0) selection = std::clamp(openEntry, 1, Count(state, section));
  WriteAllTitles(state, section, 5);
  AccentRampUp();
  WriteAllTitles(state, section, 7);
  SetTextColor(5);
  WriteTitle(state, section, selection);

  for (;;) {
    // A requested entry skips the key loop once; zeroing it makes the next round wait for keys.
    int outcome = openEntry != 0 ? 1 : 0;
    openEntry = 0;
    while (outcome == 0) {
      AccentPulse(pulse);
      if (!KeyAvailable()) continue;
      if (ReadLastKey(state)) {
        if (state.lastKey == pc::kScanF1) {
          HelpOverlay();
        } else if (state.lastKey == pc::kScanAltF) {
          FontSelector(state, state.currentFont);
        } else if (state.lastKey == pc::kScanDown) {
          if (Count(state, section) > selection) MoveHighlight(state, section, selection, 1);
        } else if (state.lastKey == pc::kScanUp) {
          if (selection > 1) MoveHighlight(state, section, selection, -1);
        }
      }
      if (state.lastKey == pc::kCharEnter) outcome = 1;
      if (state.lastKey == pc::kCharEsc) outcome = 2;
    }
    if (outcome == 2) break;
    // Sections 1-4 open articles; in section 5 the entry number is the art piece number.
    if (section <= 4) {
      OpenArticle(state, section, selection);
    } else {
      ViewArtPiece(selection);
    }
  }

  AccentToGrey();
  // All titles go back to colour 5, the selected one's, so that the ramp down takes them together.
  WriteAllTitles(state, section, 5);
  AccentRampDown();
  RestoreMenuRows(state);
}
