// SPDX-License-Identifier: MIT
#include "host/window/probe.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "render/frame_renderer.h"

namespace window {

// Reads the environment once, at construction, and keeps the answers for the later calls. The two
// reports return at once unless their variable held some text. DumpFrame makes no such check, so
// ask dumpsFrames() before calling it.
Probe::Probe() {
  if (const char* dir = std::getenv("KORVAN_WINDOW_PROBE"); dir != nullptr) directory_ = dir;
  const char* report = std::getenv("KORVAN_REPORT_FIRST_FRAME");
  reportFirstFrame_ = report != nullptr && *report != '\0';
  const char* stats = std::getenv("KORVAN_WINDOW_STATS");
  reportStats_ = stats != nullptr && *stats != '\0';
}

bool Probe::DumpFrame(const std::uint32_t* pixels, int width) {
  // Written whole under a hidden name, then named: a test never reads half a picture.
  const std::string name = directory_ + "/frame-" + std::to_string(++dumps_) + ".png";
  // The reason for a failure stays here and the caller gets only false. The number is used up all
  // the same.
  std::string why;
  return render::WritePng(name, pixels, width, render::kFrameHeight, false, why);
}

void Probe::FirstFramePresented() const {
  if (!reportFirstFrame_) return;
  const std::int64_t us = pc::EpochMicroseconds();
  // Padding to six digits keeps the fraction right: 5000042 microseconds print as 5.000042, not
  // 5.42.
  std::fprintf(stderr, "korvan: first frame at %lld.%06lld\n", static_cast<long long>(us / 1000000),
               static_cast<long long>(us % 1000000));
}

}  // namespace window

namespace window {

void Probe::ReportStats(long frames, long wakeUps) const {
  if (!reportStats_) return;
  std::fprintf(stderr, "korvan: %ld frames presented, %ld redraws, %ld wake-ups\n", frames,
               redraws_, wakeUps);
}

}  // namespace window
