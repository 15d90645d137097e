// The desktop window and what is drawn in it: the 720x400 frame scaled into the window by
// the chosen scaling (picture_layout.h, scaler.h) on black borders. The front-end paints
// the window's pixels itself and hands the window system only the rows that changed, so
// the window needs no graphics driver and a palette pulse costs a few rows.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/options.h"
#include "host/window/indexed_frame.h"
#include "host/window/picture_layout.h"
#include "host/window/scaler.h"
#include "host/window/x11_watch.h"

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

  // Shows a frame (render::kFrameWidth x kFrameHeight pixels, 0x00RRGGBB) that differs from
  // the one shown in the rows `changed`.
  void Show(const std::uint32_t* pixels, RowSpan changed);
  // Paints the whole window again, for a new window size or uncovered window contents.
  void Redraw();
  void ToggleFullscreen();
  SDL_Window* window() const { return window_; }
  // Whether the window and its display still exist.
  const X11Watch& x11() const { return *x11_; }
  // The display's refresh period; 0 when it is not known.
  std::int64_t RefreshMicroseconds() const;

 private:
  host::Scaling scaling_;
  SDL_Window* window_ = nullptr;
  std::vector<std::uint32_t> frame_;  // the frame shown
  Placement placement_;
  Scaler scaler_;
  int outWidth_ = -1, outHeight_ = -1;
  SDL_Surface* canvas_ = nullptr;  // where the window's pixels are not 0x00RRGGBB words
  std::optional<X11Watch> x11_;    // from the window's creation to after its end

  // The pixels to paint, and their row length in pixels; null when the window has none.
  std::uint32_t* Target(SDL_Surface* surface, int& pitch);
  void Publish(SDL_Surface* surface, const SDL_Rect* rect);
};

}  // namespace window
