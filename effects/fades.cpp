// SPDX-License-Identifier: MIT
#include "effects/fades.h"

#include "platform/console.h"
#include "platform/video.h"

namespace {

constexpr int kFadedEntries = 64;
constexpr int kFullLevel = 63;

// The product is formed as int, so it cannot overflow a byte, and the division rounds down: value
// 40 at level 31 gives 1240 / 63 = 19.
std::uint8_t Scaled(std::uint8_t value, std::uint8_t level) {
  return static_cast<std::uint8_t>(value * level / kFullLevel);
}

}  // namespace

void SavePalette(ProgramState& state) {
  for (int entry = 0; entry < kFadedEntries; ++entry) {
    auto& rgb = state.palette[static_cast<std::size_t>(entry)];
    ReadDacEntry(static_cast<std::uint8_t>(entry), rgb[0], rgb[1], rgb[2]);
  }
}

void SetPaletteLevel(const ProgramState& state, std::uint8_t level) {
  for (int entry = 0; entry < kFadedEntries; ++entry) {
    const auto& rgb = state.palette[static_cast<std::size_t>(entry)];
    WriteDacEntry(static_cast<std::uint8_t>(entry), Scaled(rgb[0], level), Scaled(rgb[1], level),
                  Scaled(rgb[2], level));
  }
}

void FadeOut(const ProgramState& state, std::uint8_t delayMs) {
  // The counter is a signed int because the loop ends at -1.
  for (int level = kFullLevel; level >= 0; --level) {
    SetPaletteLevel(state, static_cast<std::uint8_t>(level));
    DelayMs(delayMs);
  }
}

void FadeIn(const ProgramState& state, std::uint8_t delayMs) {
  for (int level = 0; level <= kFullLevel; ++level) {
    SetPaletteLevel(state, static_cast<std::uint8_t>(level));
    DelayMs(delayMs);
  }
}
