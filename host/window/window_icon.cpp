// SPDX-License-Identifier: MIT
#include "host/window/window_icon.h"

#include <SDL2/SDL_surface.h>

namespace window {

void SetWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; the table is only read.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(kWindowIconPixels), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without an icon is still a window
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace window
