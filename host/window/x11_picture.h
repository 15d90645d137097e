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

// Which rows of the strip each rectangle is painted into, and when the server must first be
// waited for: the server reads the strip when it gets round to a hand-over, so rows it may
// still be reading are painted again only after it has taken them. A frame starts at the
// strip's top. One painted within kSettleMicroseconds of the last hand-over (a key's picture
// right after a frame, a frame right after a redraw) waits, as does a rectangle that would
// reuse rows within one frame; frames further apart do not, as the server has long taken the
// last by then. A redraw, rare and large, is waited for at its end.
class StripLedger {
 public:
  static constexpr std::int64_t kSettleMicroseconds = 4000;

  explicit StripLedger(int rows) : rows_(rows) {}

  struct Room {
    int top = 0;             // the strip row to paint from
    bool waitFirst = false;  // the server must take what was put before the rows are painted
  };
  // Room for `height` rows (at most the strip's) of a frame painted at wall time `wall`.
  Room Reserve(int height, std::int64_t wall);
  // What was reserved since the last hand-over goes to the server, at wall time `wall`; false
  // when nothing was.
  bool HandOver(std::int64_t wall);
  // The server has taken everything handed over.
  void Taken() { waiting_ = false; }

 private:
  int rows_;
  int used_ = 0;               // rows painted since the server took the strip
  bool painting_ = false;      // reserved since the last hand-over
  std::int64_t handedAt_ = 0;  // wall time of the last hand-over
  bool waiting_ = false;       // handed over, not known to be taken
};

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
  // Sends it and waits for the server to take it.
  void Sync(std::int64_t wall);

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
  StripLedger ledger_{0};
  int reservedTop_ = 0, reservedWidth_ = 0, reservedHeight_ = 0;
};

}  // namespace window
