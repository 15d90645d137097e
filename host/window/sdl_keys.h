// SPDX-License-Identifier: MIT
// SDL's keyboard events in the terms of the shared key mapping (host/keys/key_mapping.h).
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "host/keys/key_mapping.h"
#include "host/keys/physical_key.h"

namespace window {

// SDL's scancodes are the keys' USB usages.
inline keys::PhysicalKey PhysicalKeyOf(SDL_Scancode scancode) {
  return static_cast<keys::PhysicalKey>(scancode);
}

// The press an SDL_KEYDOWN reports: physical key, the layout's character, modifiers.
keys::KeyPress PressOf(const SDL_Keysym& keysym);

}  // namespace window
