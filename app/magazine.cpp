// SPDX-License-Identifier: MIT
// The magazine's life from start to end, step by step.
#include "app/magazine.h"

#include "app/data_check.h"
#include "content/catalogue.h"
#include "effects/fades.h"
#include "effects/intro_wipe.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "platform/video.h"
#include "resources/crunch.h"
#include "resources/load_font.h"
#include "resources/resources.h"
#include "screens/exit_screen.h"
#include "screens/font_selector.h"
#include "screens/main_menu.h"
#include "state/program_state.h"

namespace {

// The steps before the first screen: the data check, then the display taken over.
void TakeOver(ProgramState& state) {
  InitConsole();
  VerifyDataFiles();
  SetBreakTermination(false);
  ReadGlyph(198, state.savedGlyph198);
  ReadGlyph(199, state.savedGlyph199);
  state.titles = AllocBlock(kTitleTableBytes);
  state.currentFont = 2;
  HideCursor();
  LoadFont(state.currentFont);  // over whatever the shell left on the screen
}

// The font selector and the two intro screens, each waiting for a key.
void Intro(ProgramState& state) {
  FontSelector(state, state.currentFont);
  IntroWipe(IntroScreen1);
  DelayMs(780);
  IntroWipe(IntroScreen2);
}

void OpenMainMenuScreen(ProgramState& state) {
  SavePalette(state);
  FadeOut(state, 5);
  BuildCatalogue(state);
  ShowMainMenuScreen(state);
}

void ShutDown(ProgramState& state) {
  SetTextColor(13);
  SetTextBackground(0);
  FadeOut(state, 5);
  ClearWindow();
  WriteDacEntry(5, 42, 0, 42);
  FreeBlock(state.titles, kTitleTableBytes);
  state.titles = nullptr;
  DrawEndScreen();
  FadeIn(state, 5);
  ExitScreen();
  FadeOut(state, 5);
  ClearWindow();
  LoadFont(5);
  FadeIn(state, 1);
  SetTextColor(7);
  WriteText("Thanks for checkin' out KoRVaN Issue ][!");
  WriteLine();
  WriteGlyph(198, state.savedGlyph198);
  WriteGlyph(199, state.savedGlyph199);
  if (KeyAvailable()) state.lastKey = ReadKeyCode();  // at most one code reaches no shell
  WriteLine();
  ShowCursor();
  SetBreakTermination(true);
}

}  // namespace

void RunMagazine(ProgramState& state) {
  TakeOver(state);
  Intro(state);
  OpenMainMenuScreen(state);
  MainMenu(state);
  ShutDown(state);
  EndProgram(0);
}

void RunMagazineAt(ProgramState& state, const MagazinePlace& place) {
  TakeOver(state);
  OpenMainMenuScreen(state);
  MainMenu(state, place.section, place.entry);
  ShutDown(state);
  EndProgram(0);
}
