// SPDX-License-Identifier: MIT
#include "host/headless/recording.h"

#include <algorithm>

namespace headless {

namespace {
constexpr std::size_t kPixels = render::kFramePixels;
constexpr std::int64_t kShortestDelay = 2;  // hundredths of a second
}  // namespace

bool Recording::Start(const std::string& path, const pc::VgaAdapter& vga, std::int64_t now) {
  failed_ = false;
  if (!gif_.Open(path, render::kFrameWidth, render::kFrameHeight)) return false;
  look_.assign(kPixels, 0);
  renderer_.Invalidate();
  renderer_.Render(vga, now, look_.data());
  held_ = look_;
  start_ = heldSince_ = now;
  nextLook_ = now + kLookMicroseconds;
  return true;
}

void Recording::WriteHeld(std::int64_t until) {
  const std::int64_t delay =
      std::max(Centiseconds(until) - Centiseconds(heldSince_), kShortestDelay);
  if (!gif_.AddFrame(held_.data(), static_cast<int>(delay))) failed_ = true;
}

void Recording::Look(const pc::VgaAdapter& vga, std::int64_t now) {
  if (!active()) return;
  for (; nextLook_ <= now; nextLook_ += kLookMicroseconds) {
    if (!renderer_.Render(vga, nextLook_, look_.data()) || look_ == held_) continue;
    WriteHeld(nextLook_);
    held_ = look_;
    heldSince_ = nextLook_;
  }
}

bool Recording::Stop(const pc::VgaAdapter& vga, std::int64_t now) {
  if (!active()) return false;
  Look(vga, now);
  WriteHeld(now);
  const bool closed = gif_.Close();
  held_.clear();
  look_.clear();
  return closed && !failed_;
}

}  // namespace headless
