// SPDX-License-Identifier: MIT
#include "formats/standard_look.h"

#include "platform/rom_font.h"
#include "platform/vga.h"

namespace formats {

// Copies the ROM glyphs into a Font, and builds the palette by mapping each text colour to its DAC
// entry and taking that entry's levels from the text-mode defaults.
Font SystemFont() {
  Font font;
  font.glyphs.assign(RomFont.begin(), RomFont.end());
  return font;
}

Palette StandardPalette() {
  const pc::AttributeController attributes;
  const auto dac = pc::Dac::TextModeDefaults();
  Palette palette{};
  // Colour 6, for instance, takes DAC entry 20, not 6.
  for (int colour = 0; colour < 16; ++colour)
    palette[static_cast<std::size_t>(colour)] = dac[attributes.DacIndex(colour)];
  return palette;
}

}  // namespace formats
