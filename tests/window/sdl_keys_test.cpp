// SPDX-License-Identifier: MIT
// SDL's key events in the shared key mapping's terms.
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

using keys::PhysicalKey;
namespace mods = keys::mods;

// Runs hand-made SDL keysyms through PressOf and compares the physical key, character and
// modifiers separately, so a failure names the part that went wrong.
TEST(SdlKeys, PressesKeepTheKeyTheLayoutsCharacterAndTheModifiers) {
  struct Case {
    SDL_Keysym keysym;
    keys::KeyPress press;
  };
  // The first case has the key in the Q position typing 'a': the key follows the scancode, the
  // character the layout. Up, F10 and keypad Enter carry character 0. Right Alt and KMOD_MODE must
  // stay distinct, whereas right Shift and left Ctrl map to modifiers without a side.
  const Case cases[] = {
      {{SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, 0},
       {keys::Offset(PhysicalKey::A, 'q' - 'a'), U'a', mods::kLeftAlt}},
      {{SDL_SCANCODE_UP, SDLK_UP, KMOD_RSHIFT | KMOD_NUM, 0},
       {PhysicalKey::Up, 0, mods::kShift | mods::kNumLock}},
      {{SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL | KMOD_CAPS, 0},
       {PhysicalKey::F10, 0, mods::kCtrl | mods::kCapsLock}},
      {{SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, 0},
       {PhysicalKey::KeypadEnter, 0, mods::kRightAlt}},
      {{SDL_SCANCODE_2, SDLK_2, KMOD_MODE, 0}, {PhysicalKey::Digit2, U'2', mods::kAltGr}},
      {{SDL_SCANCODE_F, 0x0430, KMOD_NONE, 0},
       {keys::Offset(PhysicalKey::A, 'f' - 'a'), U'\u0430', 0}},
      {{SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, 0},
       {PhysicalKey::NonUsBackslash, U'<', 0}},
  };
  for (const Case& c : cases) {
    const keys::KeyPress press = window::PressOf(c.keysym);
    // The scancode's name in the message tells which case failed.
    EXPECT_EQ(press.key, c.press.key) << SDL_GetScancodeName(c.keysym.scancode);
    EXPECT_EQ(press.character, c.press.character) << SDL_GetScancodeName(c.keysym.scancode);
    EXPECT_EQ(press.modifiers, c.press.modifiers) << SDL_GetScancodeName(c.keysym.scancode);
  }
}

}  // namespace
