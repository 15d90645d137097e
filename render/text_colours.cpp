// SPDX-License-Identifier: MIT
#include "render/text_colours.h"

namespace render {

TextColours CurrentTextColours(const pc::VgaAdapter& vga) {
  TextColours colours{};
  for (int n = 0; n < 16; ++n)
    colours[static_cast<std::size_t>(n)] = DacRgb(vga.dac().entries[vga.attributes().DacIndex(n)]);
  return colours;
}

void ColourPixels(const TextColours& colours, const std::uint8_t* numbers, std::size_t count,
                  std::uint32_t* pixels) {
  // The mask keeps the index within the 16 colours whatever the byte holds: 0x1F picks colour 15.
  // `pixels` must have room for `count` entries.
  for (std::size_t i = 0; i < count; ++i) pixels[i] = colours[numbers[i] & 15u];
}

}  // namespace render
