// SPDX-License-Identifier: MIT
#include "screens/help_overlay.h"

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/types.h"
#include "platform/video.h"
#include "resources/crunch.h"

namespace {

// Saves the screen in a heap block, shows the page until a key, reads one key code and puts
// the screen back. Returns the block, which the caller gives back.
std::uint8_t* ShowHelpPage(bool blackBackground) {
  std::uint8_t* saved = AllocBlock(kScreenBytes);
  CopyFromTextBuffer(saved, 0, kScreenBytes);
  if (blackBackground) SetTextBackground(0);
  ClearWindow();
  DrawHelpScreen();
  PollUntilKeyAvailable();
  ReadKeyCode();
  CopyToTextBuffer(saved, 0, kScreenBytes);
  return saved;
}

}  // namespace

void HelpOverlay() {
  std::uint8_t red = 0, green = 0, blue = 0;
  ReadDacEntry(5, red, green, blue);
  WriteDacEntry(5, 42, 0, 42);
  std::uint8_t* saved = ShowHelpPage(true);
  WriteDacEntry(5, red, green, blue);
  FreeBlock(saved, kScreenBytes);
}

void HelpOverlayPlain() { FreeBlock(ShowHelpPage(false), kScreenBytes); }
