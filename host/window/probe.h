// SPDX-License-Identifier: MIT
// Hooks for tests and benchmarks, switched on by environment variables:
//
//   KORVAN_WINDOW_PROBE=DIR    F12 writes the frame now shown in the window to DIR/frame-N.png
//                              (N = 1, 2, ...) and freezes the window on it until the next F12,
//                              so a screenshot can be taken and compared; when the program
//                              ends, the window stays open on its last picture until closed.
//   KORVAN_REPORT_FIRST_FRAME  when the first frame is presented, standard error gets
//                              "korvan: first frame at S.UUUUUU" (wall-clock seconds).
//   KORVAN_WINDOW_STATS        at the end, standard error gets how many frames were
//                              presented, how often the window was redrawn and how often
//                              the front-end woke from sleep.
#pragma once

#include <cstdint>
#include <string>

namespace window {

class Probe {
 public:
  Probe();  // reads the environment

  bool dumpsFrames() const { return !directory_.empty(); }
  bool holdsAfterEnd() const { return !directory_.empty(); }
  // Writes the frame (`width` x 400, 0x00RRGGBB) as the next frame-N.png; complete files only
  // appear under their name. Returns false on failure.
  bool DumpFrame(const std::uint32_t* pixels, int width);
  // Call when the first frame has been presented; reports it when asked to.
  void FirstFramePresented() const;
  void Redrawn() { ++redraws_; }
  // Writes the counts (with the frames presented and the wake-ups from sleep, which the
  // front-end's pacer counts) to standard error when asked to.
  void ReportStats(long frames, long wakeUps) const;

 private:
  std::string directory_;
  bool reportFirstFrame_ = false;
  int dumps_ = 0;
  bool reportStats_ = false;
  long redraws_ = 0;
};

}  // namespace window
