// SPDX-License-Identifier: MIT
// The desktop window and what is drawn in it: the frame (720x400, or 640x400 in 8-dot
// characters) scaled into the window by the chosen scaling (picture_layout.h, scaler.h) on
// black borders, in the shape the picture asks for. The front-end paints
// the window's pixels itself, straight from the picture's colour numbers, and hands the
// window system only the rectangle that changed, so the window needs no graphics driver
// and a palette pulse costs the few cells that show the colour. On a local X display they are
// painted into a strip of memory shared with the server (x11_picture.h), which copies them
// into the window; elsewhere into SDL's window surface.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/options.h"
#include "host/window/picture_layout.h"
#include "host/window/x11_picture.h"
#include "host/window/x11_watch.h"
#include "render/indexed_frame.h"
#include "render/scaler.h"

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

  // Shows `picture`, which differs from the picture shown before in the frame pixels
  // `changed`. The display paints from it again when the window needs it (Redraw), so it
  // must stay until the next Show. `wall` is the wall-clock time. Returns true when it
  // waited for the window system to take the pixels (SDL's surface does, every time), so
  // that its events have been read.
  bool Show(const render::IndexedFrame& picture, const render::Damage& changed, std::int64_t wall);
  // Paints the whole window again, for a new window size or uncovered window contents, at
  // wall time `wall`.
  void Redraw(std::int64_t wall);
  void ToggleFullscreen(std::int64_t wall);
  SDL_Window* window() const { return window_; }
  // Whether the window and its display still exist.
  const X11Watch& x11() const { return *x11_; }
  // The display's refresh period; 0 when it is not known.
  std::int64_t RefreshMicroseconds() const;

 private:
  host::Scaling scaling_;
  SDL_Window* window_ = nullptr;
  const render::IndexedFrame* shown_ = nullptr;  // the picture shown
  PictureShape shape_;                           // of the picture shown
  Placement placement_;
  render::Scaler scaler_;
  int outWidth_ = -1, outHeight_ = -1;
  SDL_Surface* canvas_ = nullptr;       // where the window's pixels are not 0x00RRGGBB words
  std::optional<X11Watch> x11_;         // from the window's creation to after its end
  std::unique_ptr<X11Picture> shared_;  // the strip shared with the X server
  bool sharedFailed_ = false;           // none could be made: SDL's surface serves

  void Resized(int width, int height);
  // The layout again for the window's size and the picture's shape.
  void Place();
  // Brings the strip shared with the X server and the layout up to the window's size; false
  // where there is no strip and SDL's surface serves.
  bool UseShared();
  // Paints `area` of the picture into the strip and puts it in the window.
  void PutShared(const render::Rect& area, std::int64_t wall);
  void RedrawShared(std::int64_t wall);
  // SDL's surface to paint, and its row length in pixels; null when the window has none.
  // Makes the layout again when the window's size changed.
  std::uint32_t* SurfaceTarget(int& pitch);
  // Hands SDL's surface over: `count` rectangles of it, or all of it when `rects` is null.
  void PublishSurface(const SDL_Rect* rects, int count);
};

}  // namespace window
