// SPDX-License-Identifier: MIT
#include "host/window/event_wait.h"

#include <SDL2/SDL_events.h>
#ifdef KORVAN_HAVE_X11
#include <SDL2/SDL_syswm.h>
#include <poll.h>
#endif

namespace window {

// Waits for window events on the X11 connection itself when the constructor finds SDL running on
// X11, and through SDL when display_ stays null.
EventWait::EventWait([[maybe_unused]] SDL_Window* window) {
#ifdef KORVAN_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#endif
}

bool EventWait::Wait(int timeoutMs, bool synced) {
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
#ifdef KORVAN_HAVE_X11
  if (display_ != nullptr) {
    Display* display = static_cast<Display*>(display_);
    if (synced) {
      if (XQLength(display) > 0) return true;
    } else {
      // Requests left in Xlib's buffer would not reach the server during the poll, so events they
      // cause could not end it.
      XFlush(display);
      if (XEventsQueued(display, QueuedAlready) > 0) return true;
    }
    pollfd connection{fd_, POLLIN, 0};
    // An interrupted poll returns -1, which also counts as true: the caller looks and may find
    // nothing.
    return poll(&connection, 1, timeoutMs) != 0;
  }
#endif
  (void)synced;
  return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
}

}  // namespace window
