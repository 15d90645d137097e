// SPDX-License-Identifier: MIT
// The intro's slides as the window shows them, counted from outside: after every report of
// damage (the X DAMAGE extension) the window is read back, and each picture that differs from
// the one before is matched against the slide's steps, computed from the screen before the
// slide and the intro's image (both the headless host's pictures). For a 720x400 window, a
// pixel-for-pixel copy of the frame. Shared by the window tests and the frames bench.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xsession {

using Pixels = std::vector<std::uint32_t>;  // 0x00RRGGBB, row-major

struct Shot {
  Pixels pixels;
  std::int64_t at = 0;  // when it was read, in microseconds of the steady clock
};

// Every picture that `window` shows, each one that differs from the one before, from the
// watch's start.
class DamageWatch {
 public:
  // Whether `display` has the DAMAGE and XTEST extensions the watch needs.
  static bool Available(Display* display);
  DamageWatch(Display* display, Window window);
  ~DamageWatch();
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;

  // Presses and releases a key (an X keysym) through XTEST, without waiting.
  void Key(unsigned long keysym);
  // The pictures shown until one for which `done` holds (included), or `timeoutMs` passed.
  std::vector<Shot> Until(const std::function<bool(const Pixels&)>& done, int timeoutMs);

 private:
  Display* display_;
  Window window_;
  unsigned long damage_ = 0;
  int eventBase_ = 0;
  int width_ = 0, height_ = 0;
  Pixels last_;
  // The window is read through memory shared with the X server where it can be, which keeps
  // each read well inside a frame: one that came late would miss a picture.
  void* image_ = nullptr;    // the XImage over the shared memory
  void* segment_ = nullptr;  // its XShmSegmentInfo

  Pixels Read() const;
};

// The step (1-80) of a slide in (`in`) or out that `picture` shows, over the screen `before`
// it and the intro's `image` (all 720x400); 0 when it shows none.
int SlideStep(const Pixels& picture, const Pixels& before, const Pixels& image, bool in);

// The steps that `shots` show, in the order shown (each step once if all is well), and when.
struct Step {
  int step = 0;
  std::int64_t at = 0;
};
std::vector<Step> SlideSteps(const std::vector<Shot>& shots, const Pixels& before,
                             const Pixels& image, bool in);

// The picture the headless host shows at the end of `script`, run in `dir`; empty on failure.
Pixels HeadlessPicture(const std::string& korvan, const std::string& data, const std::string& dir,
                       const std::string& script);

}  // namespace xsession
