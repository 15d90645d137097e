// The magazine's life from start to end, step by step.
#include "app/magazine.h"

#include "app/program_state.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "platform/video.h"

void RunMagazine() {
  ProgramState state;
  pc::Machine& machine = pc::CurrentMachine();
  machine.probeFontNumber = &state.currentFont;
  machine.probeLastKey = &state.lastKey;

  InitConsole();
  SetBreakTermination(false);
  ReadGlyph(198, state.savedGlyph198);
  ReadGlyph(199, state.savedGlyph199);
  state.titles = AllocBlock(kTitleTableBytes);
  state.currentFont = 2;
  HideCursor();

  SetTextColor(13);
  SetTextBackground(0);
  ClearWindow();
  FreeBlock(state.titles, kTitleTableBytes);
  ClearWindow();
  SetTextColor(7);
  WriteText("Thanks for checkin' out KoRVaN Issue ][!");
  WriteLine();
  WriteGlyph(198, state.savedGlyph198);
  WriteGlyph(199, state.savedGlyph199);
  if (KeyAvailable()) state.lastKey = ReadKeyCode();
  WriteLine();
  ShowCursor();
  SetBreakTermination(true);
  EndProgram(0);
}
