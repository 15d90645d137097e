// SPDX-License-Identifier: MIT
#include "host/window/x11_watch.h"

#include <SDL2/SDL_syswm.h>
#include <unistd.h>

#include <string_view>

namespace window {

namespace {

// Two paths record a destroyed X window in one process-wide variable: the error handler, when a
// request names a window that no longer exists, and Note, when SDL passes on its DestroyNotify.
// WindowGone compares that variable with the watched window. CatchErrors must have run for the
// first path to work.
XID goneWindow = 0;  // a window that a request found destroyed

// write and _exit go past stdio and the exit handlers, which could otherwise call Xlib again on
// the dead connection.
int OnIoError(Display*) {
  constexpr std::string_view kLine = "korvan: the connection to the display was lost\n";
  if (::write(STDERR_FILENO, kLine.data(), kLine.size()) < 0) {
    // nowhere left to say it
  }
  ::_exit(kExitDisplayLost);
}

int OnError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable)
    goneWindow = error->resourceid;
  // Returning lets the program run on after an error of any kind; Xlib ignores the value.
  return 0;
}

}  // namespace

void X11Watch::CatchErrors() {
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIoError);
}

X11Watch::X11Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Without X11 window_ stays 0, which turns Note and WindowGone off.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11Watch::~X11Watch() {
  if (display_ != nullptr) XSync(static_cast<Display*>(display_), False);
}

void X11Watch::Note(const SDL_Event& event) const {
  if (window_ == 0 || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == window_) goneWindow = window_;
}

bool X11Watch::WindowGone() const { return window_ != 0 && goneWindow == window_; }

}  // namespace window
