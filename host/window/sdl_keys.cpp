// SPDX-License-Identifier: MIT
#include "host/window/sdl_keys.h"

namespace window {

// Turns an SDL key event into the mapping's key press. Shift and Ctrl count from either side,
// while the two Alt keys stay apart. A keycode with SDL's scancode bit set, such as F1 at
// 0x4000003A, gives character 0.
keys::KeyPress PressOf(const SDL_Keysym& keysym) {
  const std::uint16_t mod = keysym.mod;
  std::uint16_t modifiers = 0;
  if ((mod & KMOD_SHIFT) != 0) modifiers |= keys::mods::kShift;
  if ((mod & KMOD_CTRL) != 0) modifiers |= keys::mods::kCtrl;
  if ((mod & KMOD_LALT) != 0) modifiers |= keys::mods::kLeftAlt;
  if ((mod & KMOD_RALT) != 0) modifiers |= keys::mods::kRightAlt;
  if ((mod & KMOD_MODE) != 0) modifiers |= keys::mods::kAltGr;
  if ((mod & KMOD_NUM) != 0) modifiers |= keys::mods::kNumLock;
  if ((mod & KMOD_CAPS) != 0) modifiers |= keys::mods::kCapsLock;
  // Keys without a character have SDL keycodes built from their scancode.
  const char32_t character =
      (keysym.sym & SDLK_SCANCODE_MASK) != 0 ? 0 : static_cast<char32_t>(keysym.sym);
  return {PhysicalKeyOf(keysym.scancode), character, modifiers};
}

}  // namespace window
