// The window's pixels in memory shared with the X server (MIT-SHM), for a window on a local X
// display. The front-end paints them in place and hands the server the changed rectangles
// without waiting for it to take them, where the window system library's own surface waits
// for an answer on every update. A picture is painted again no sooner than a display refresh
// later, by when the server has long taken the one before; one painted sooner (a key's
// picture right after a frame) waits for the server first. Elsewhere (another window system,
// a remote display, no shared memory) there is none, and the library's surface serves.
#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <memory>

namespace window {

class X11Picture {
 public:
  // Pixels of `width` x `height` for `window`, or null where there can be none.
  static std::unique_ptr<X11Picture> Create(SDL_Window* window, int width, int height);
  ~X11Picture();
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // 0x00RRGGBB words, `pitch` of them to a row, to paint at wall time `wall` (microseconds).
  std::uint32_t* Pixels(std::int64_t wall, int& pitch);
  // Hands the rectangles to the server at wall time `wall`.
  void Put(const SDL_Rect* rects, int count, std::int64_t wall);

  // A picture painted sooner than this after the last was handed over waits for the server.
  static constexpr std::int64_t kSettleMicroseconds = 4000;

 private:
  X11Picture() = default;
  bool Open(SDL_Window* window, int width, int height);

  void* display_ = nullptr;   // the X11 Display
  unsigned long window_ = 0;  // the X window
  void* gc_ = nullptr;        // its graphics context
  void* image_ = nullptr;     // the XImage over the shared memory
  void* segment_ = nullptr;   // the XShmSegmentInfo
  bool attached_ = false;
  int width_ = 0, height_ = 0;
  std::int64_t lastPut_ = 0;  // wall time of the last hand-over
  bool waiting_ = false;      // handed over, not known to be taken
};

}  // namespace window
