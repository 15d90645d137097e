// SPDX-License-Identifier: MIT
// What becomes of the window when the X display goes away under it. Xlib's own answer is to
// print its error text and end the process with exit code 1. Instead, a lost connection ends
// the process at once with one line and kExitDisplayLost (Xlib cannot go on after it: its
// blocking calls would wait for ever), and a window destroyed by another program is recorded
// here, silently, for the front-end to end the run in order. Elsewhere than on X11 nothing is
// watched.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

namespace window {

// Exit code of a run whose display went away.
inline constexpr int kExitDisplayLost = 123;

class X11Watch {
 public:
  // Takes over Xlib's error handling for the process, once SDL's video runs on X11.
  static void CatchErrors();

  // Watches the window, and asks SDL for the window system's own events, to see it destroyed.
  explicit X11Watch(SDL_Window* window);
  // Waits for the answers to the last requests, so that their errors (on a window already
  // destroyed) still come here rather than to the handler SDL puts back when it quits.
  ~X11Watch();
  X11Watch(const X11Watch&) = delete;
  X11Watch& operator=(const X11Watch&) = delete;

  // Every event the front-end takes: the window system's own tell when the window is
  // destroyed.
  void Note(const SDL_Event& event) const;
  // The window no longer exists: another program destroyed it (seen in an event, or in the
  // error of a request made on it).
  bool WindowGone() const;

 private:
  void* display_ = nullptr;   // the X11 Display
  unsigned long window_ = 0;  // the X window; 0 when SDL does not run on X11
};

}  // namespace window
