// SPDX-License-Identifier: MIT
// Sleeping until the window system has something for us. On X11 this polls the display
// connection directly, which costs a fraction of a general event wait: the program's short
// sleeps (a few milliseconds each while it polls the keyboard) stay nearly free. Elsewhere it
// falls back to SDL's own wait, as it does in a build without X11 headers.
#pragma once

#include <SDL2/SDL_video.h>

namespace window {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  // Waits up to `timeoutMs` (-1: no limit) for events. Returns true when events may be
  // waiting (take them with SDL_PollEvent), false when the time ran out. `synced`: nothing
  // waits to be sent and every event that came is in the event queue (the connection was
  // synchronised, or the last wait ran out, since events were last taken): the wait then
  // needs no flush and no read.
  bool Wait(int timeoutMs, bool synced = false);

 private:
  void* display_ = nullptr;  // the X11 Display, when SDL runs on X11
  int fd_ = -1;
};

}  // namespace window
