// SPDX-License-Identifier: MIT
// The headless script's `record FILE.gif` ... `stop`: an animated GIF of what the screen
// showed in between, at its real timing. The picture is looked at every 20 ms of program
// time from the start (the shortest delay GIF players keep: 50 pictures a second, where the
// display shows 70); each look that differs from the one before starts a frame, which lasts
// until the next change, so the delays add up to the recording's length. The GIF has the
// picture's size at the start (720x400, or 640x400 in 8-dot characters); a picture of
// another width later is drawn from its left edge, cut or with black beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"
#include "render/frame_renderer.h"
#include "render/gif_writer.h"

namespace headless {

class Recording {
 public:
  static constexpr std::int64_t kLookMicroseconds = 20'000;

  bool active() const { return gif_.IsOpen(); }
  // Opens the file and takes the first look at `now`; false when the file cannot be written.
  bool Start(const std::string& path, const pc::VgaAdapter& vga, std::int64_t now);
  // Takes the looks that fell due up to `now`: the adapter as it is now is what it was at
  // each of them, the program having changed nothing since its last poll point.
  void Look(const pc::VgaAdapter& vga, std::int64_t now);
  // Why Start or Stop failed.
  const std::string& error() const { return gif_.error(); }
  // Program time of the next look, for the host's deadline.
  std::int64_t NextLook() const { return nextLook_; }
  // Takes the looks due, ends the last frame at `now` (at least 2/100 s) and closes the file;
  // false when a write failed.
  bool Stop(const pc::VgaAdapter& vga, std::int64_t now);

 private:
  render::GifWriter gif_;
  render::FrameRenderer renderer_;
  int width_ = render::kFrameWidth;      // the GIF's
  std::vector<std::uint32_t> rendered_;  // the renderer's picture, in its own width
  std::vector<std::uint32_t> look_;      // the latest look, in the GIF's width
  std::vector<std::uint32_t> held_;      // the frame being shown, not yet written
  std::int64_t start_ = 0;
  std::int64_t heldSince_ = 0;
  std::int64_t nextLook_ = 0;
  bool failed_ = false;

  // Hundredths of a second from the start to `time`, rounded.
  std::int64_t Centiseconds(std::int64_t time) const { return (time - start_ + 5000) / 10000; }
  void WriteHeld(std::int64_t until);
  // The renderer's picture of `vga` into the look at the GIF's width.
  void Fit(const pc::VgaAdapter& vga);
};

}  // namespace headless
