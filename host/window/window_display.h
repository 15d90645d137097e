// The desktop window and what is drawn in it: the 720x400 frame scaled into the window by
// the chosen scaling (picture_layout.h), black borders, presentation synchronised with the
// display's refresh, fullscreen on request.
#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <vector>

#include "host/options.h"
#include "host/window/picture_layout.h"

namespace window {

inline constexpr const char* kWindowTitle = "KoRVaN Issue ][";

class WindowDisplay {
 public:
  // Opens the window at its starting size (SDL video must be initialised). Throws
  // std::runtime_error with SDL's reason when it cannot.
  explicit WindowDisplay(const host::HostOptions& options);
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Shows a new frame (render::kFrameWidth x kFrameHeight pixels, 0x00RRGGBB) and presents it.
  void Show(const std::uint32_t* pixels);
  // Presents the last frame again, for a new window size or uncovered window contents.
  void Redraw();
  // The renderer lost its textures (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET).
  void RebuildTextures();
  void ToggleFullscreen();
  std::uint32_t WindowId() const { return SDL_GetWindowID(window_); }

 private:
  host::Scaling scaling_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;      // the frame as rendered, nearest-neighbour sampling
  SDL_Texture* prescaled_ = nullptr;  // sharp scaling: the frame at whole multiples, bilinear
  int prescaledX_ = 0, prescaledY_ = 0;
  bool prescaledCurrent_ = false;    // holds the frame now shown
  std::vector<std::uint32_t> last_;  // the frame now shown, for rebuilding textures

  void Draw();
  void CreateFrameTexture();
};

}  // namespace window
