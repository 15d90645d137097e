// SPDX-License-Identifier: MIT
// A strip of pixels in memory shared with the X server (MIT-SHM), for a window on a local X
// display. The front-end paints each changed rectangle into the strip, one under the other,
// and has the server copy them into the window without waiting for it to take them, where
// the window system library's own surface waits for an answer on every update. The strip is
// a few hundred rows, not the whole window, so the memory stays small at any window size; a
// frame larger than the strip (a redraw) is handed over in parts, each waiting for the server
// to take the one before. The next frame comes no sooner than a display refresh later, by
// when the server has long taken the last; one that comes sooner (a key's picture right after
// a frame) waits for the server first. Elsewhere (another window system, a remote display, no
// shared memory) there is none, and the library's surface serves.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <memory>

namespace window {

class X11Picture {
 public:
  // A strip of `width` x `rows` pixels for `window`, or null where there can be none.
  static std::unique_ptr<X11Picture> Create(SDL_Window* window, int width, int rows);
  ~X11Picture();
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  int width() const { return width_; }
  int rows() const { return rows_; }
  // Room for a rectangle of `w` x `h` pixels (at most width() x rows()) painted at wall time
  // `wall` (microseconds): 0x00RRGGBB words from its top-left pixel, `pitch` of them to a row.
  std::uint32_t* Reserve(int w, int h, std::int64_t wall, int& pitch);
  // The rectangle last reserved goes to the window at (x, y).
  void Put(int x, int y);
  // Sends what was put to the server, at wall time `wall`.
  void Flush(std::int64_t wall);

  // A frame painted sooner than this after the last was handed over waits for the server.
  static constexpr std::int64_t kSettleMicroseconds = 4000;

 private:
  X11Picture() = default;
  bool Open(SDL_Window* window, int width, int rows);

  void* display_ = nullptr;   // the X11 Display
  unsigned long window_ = 0;  // the X window
  void* gc_ = nullptr;        // its graphics context
  void* image_ = nullptr;     // the XImage over the shared memory
  void* segment_ = nullptr;   // the XShmSegmentInfo
  bool attached_ = false;
  int width_ = 0, rows_ = 0;
  int used_ = 0;  // rows of the strip painted since the server took it
  int reservedTop_ = 0, reservedWidth_ = 0, reservedHeight_ = 0;
  bool painting_ = false;     // a frame is being painted: reserved since the last flush
  std::int64_t lastPut_ = 0;  // wall time of the last hand-over
  bool waiting_ = false;      // handed over, not known to be taken
};

}  // namespace window
