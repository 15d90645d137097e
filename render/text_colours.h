// SPDX-License-Identifier: MIT
// The 16 text colours as the monitor shows them: a colour number picks a DAC entry through
// the attribute mapping, and the entry's 6-bit levels become 8-bit red, green and blue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/dac.h"
#include "platform/vga.h"

namespace render {

// Colours are 0x00RRGGBB.
using TextColours = std::array<std::uint32_t, 16>;

// A DAC entry as 0x00RRGGBB.
constexpr std::uint32_t DacRgb(const pc::Dac::Entry& entry) {
  return std::uint32_t{pc::DacTo8Bit(entry[0])} << 16 |
         std::uint32_t{pc::DacTo8Bit(entry[1])} << 8 | pc::DacTo8Bit(entry[2]);
}

// The colours that colour numbers 0-15 show now.
TextColours CurrentTextColours(const pc::VgaAdapter& vga);

// Colours `count` colour numbers (0-15) into pixels.
void ColourPixels(const TextColours& colours, const std::uint8_t* numbers, std::size_t count,
                  std::uint32_t* pixels);

}  // namespace render
