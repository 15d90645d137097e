// SPDX-License-Identifier: MIT
// Turns the adapter's state into the picture the monitor shows (720x400 at power-on, 640x400
// in 8-dot characters), in two passes: the colour numbers of every pixel (colour_numbers.h),
// then their colours through the attribute mapping and the DAC (text_colours.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"
#include "render/colour_numbers.h"
#include "render/text_colours.h"

namespace render {

// Pixels are 0x00RRGGBB, row-major, ScreenOf(vga).width() x kFrameHeight (at most
// kFramePixels).
void RenderFrame(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint32_t* pixels);

// Renders only when the picture can have changed since the last call (text, font, DAC,
// cursor, or a blink phase); otherwise returns false and leaves `pixels` as they were.
class FrameRenderer {
 public:
  bool Render(const pc::VgaAdapter& vga, std::int64_t microseconds, std::uint32_t* pixels);
  void Invalidate() { valid_ = false; }

 private:
  bool valid_ = false;
  std::uint64_t changes_ = 0;
  bool charBlink_ = false;
  bool cursorBlink_ = false;
};

// The pixels as an 8-bit RGB PNG, or RGBA with `alpha` (pixels 0xAARRGGBB, not
// premultiplied); empty when it cannot be made (the WebAssembly builds have no libpng).
std::string EncodePng(const std::uint32_t* pixels, int width, int height, bool alpha = false);

// Writes that PNG to `path` the one safe way (platform/output_file.h); false, with `error`
// saying why, when it cannot.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              bool alpha, std::string& error);

}  // namespace render
