// SPDX-License-Identifier: MIT
#include "host/headless/recording.h"

#include <algorithm>

namespace headless {

namespace {
constexpr std::int64_t kShortestDelay = 2;  // hundredths of a second
}  // namespace

bool Recording::Start(const std::string& path, const pc::VgaAdapter& vga, std::int64_t now) {
  failed_ = false;
  width_ = render::ScreenOf(vga).width();
  if (!gif_.Open(path, width_, render::kFrameHeight)) return false;
  rendered_.assign(render::kFramePixels, 0);
  look_.assign(static_cast<std::size_t>(width_) * render::kFrameHeight, 0);
  renderer_.Invalidate();
  renderer_.Render(vga, now, rendered_.data());
  Fit(vga);
  held_ = look_;
  start_ = heldSince_ = now;
  nextLook_ = now + kLookMicroseconds;
  return true;
}

// Subtracts rounded times rather than rounding the length, so errors do not add up over the
// frames. With a start at 0, a frame held from 40000 to 47000 gives 5 - 4 = 1, raised to 2.
void Recording::WriteHeld(std::int64_t until) {
  const std::int64_t delay =
      std::max(Centiseconds(until) - Centiseconds(heldSince_), kShortestDelay);
  if (!gif_.AddFrame(held_.data(), static_cast<int>(delay))) failed_ = true;
}

void Recording::Look(const pc::VgaAdapter& vga, std::int64_t now) {
  if (!active()) return;
  // Each look is rendered at its own time, not at now, so a blink between two distant turns is
  // caught: from 20000 to a now of 65000 it takes 20000, 40000 and 60000.
  for (; nextLook_ <= now; nextLook_ += kLookMicroseconds) {
    if (!renderer_.Render(vga, nextLook_, rendered_.data())) continue;
    Fit(vga);
    // A change beyond the GIF's width is cut off by Fit and starts no frame.
    if (look_ == held_) continue;
    WriteHeld(nextLook_);
    held_ = look_;
    heldSince_ = nextLook_;
  }
}

void Recording::Fit(const pc::VgaAdapter& vga) {
  const int width = render::ScreenOf(vga).width();
  if (width == width_) {
    std::copy_n(rendered_.begin(), look_.size(), look_.begin());
    return;
  }
  std::fill(look_.begin(), look_.end(), 0u);
  for (int y = 0; y < render::kFrameHeight; ++y)
    std::copy_n(rendered_.begin() + static_cast<std::ptrdiff_t>(y) * width, std::min(width, width_),
                look_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
}

bool Recording::Stop(const pc::VgaAdapter& vga, std::int64_t now) {
  if (!active()) return false;
  Look(vga, now);
  WriteHeld(now);
  const bool closed = gif_.Close();
  held_.clear();
  look_.clear();
  rendered_.clear();
  // failed_ carries write errors from earlier looks, which report none themselves.
  return closed && !failed_;
}

}  // namespace headless
