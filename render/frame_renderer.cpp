// SPDX-License-Identifier: MIT
#include "render/frame_renderer.h"

#include <vector>

namespace render {

// Draws a whole frame in two passes, and skips both when nothing visible can have changed.
// RenderFrame keeps no state, while FrameRenderer remembers the adapter's change counter and the
// blink phases of its last picture.
void RenderFrame(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint32_t* pixels) {
  std::vector<std::uint8_t> numbers(ScreenOf(vga).pixels());
  DrawColourNumbers(vga, microseconds, numbers.data());
  ColourPixels(CurrentTextColours(vga), numbers.data(), numbers.size(), pixels);
}

bool FrameRenderer::Render(const pc::VgaAdapter& vga, std::int64_t microseconds,
                           std::uint32_t* pixels) {
  using pc::VideoTiming;
  const std::int64_t frame = VideoTiming::FrameAt(microseconds);
  const bool charBlink = VideoTiming::CharBlinkOn(frame);
  // A hidden cursor's blink phase changes nothing on the screen.
  const bool cursorBlink = vga.crtc().CursorVisible() && VideoTiming::CursorBlinkOn(frame);
  // Returning false relies on `pixels` still holding the last picture, so a caller that switches
  // buffers or adapters must call Invalidate first.
  if (valid_ && changes_ == vga.changes() && charBlink == charBlink_ && cursorBlink == cursorBlink_)
    return false;
  RenderFrame(vga, microseconds, pixels);
  valid_ = true;
  changes_ = vga.changes();
  charBlink_ = charBlink;
  cursorBlink_ = cursorBlink;
  return true;
}

}  // namespace render
