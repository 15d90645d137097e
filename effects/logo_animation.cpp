// SPDX-License-Identifier: MIT
#include "effects/logo_animation.h"

#include <array>

#include "platform/console.h"
#include "platform/video.h"
#include "resources/resources.h"

namespace {

constexpr int kStrips = 4;
constexpr int kStripLines = 32;
constexpr std::uint8_t kFirstLogoCode = 211;
constexpr int kTopPhase = 6;
constexpr std::uint32_t kHoldPerPhaseMs = 30;

// One 8-pixel column of the logo, 32 scan lines tall: a top-row glyph above its bottom-row one.
using Strip = std::array<std::uint8_t, kStripLines>;

std::array<Strip, kStrips> BuildStrips() {
  std::array<Strip, kStrips> strips{};
  for (std::size_t k = 0; k < kStrips; ++k)
    for (std::size_t line = 0; line < 16; ++line) {
      strips[k][line] = LogoGlyphs[k].lines[line];
      strips[k][line + 16] = LogoGlyphs[k + kStrips].lines[line];
    }
  return strips;
}

// Uploads the logo with every strip rotated up by `phase` - 1 scan lines.
void ShowFrame(const std::array<Strip, kStrips>& strips, int phase) {
  std::array<GlyphBitmap, 2 * kStrips> frame{};
  for (std::size_t k = 0; k < kStrips; ++k)
    for (std::size_t j = 0; j < kStripLines; ++j) {
      const std::uint8_t line = strips[k][(j + static_cast<std::size_t>(phase) - 1) % kStripLines];
      if (j < 16) {
        frame[k].lines[j] = line;
      } else {
        frame[k + kStrips].lines[j - 16] = line;
      }
    }
  for (std::size_t i = 0; i < frame.size(); ++i)
    WriteGlyph(static_cast<std::uint8_t>(kFirstLogoCode + i), frame[i]);
}

}  // namespace

// Phases run 1, 2, ..., 6, 5, ..., 2 and again from 1; phase s is held (s - 1) x 30 ms.
std::uint8_t LogoAnimation() {
  const std::array<Strip, kStrips> strips = BuildStrips();
  int phase = 1;
  int direction = 1;
  for (;;) {
    ShowFrame(strips, phase);
    DelayMs(static_cast<std::uint32_t>(phase - 1) * kHoldPerPhaseMs);
    phase += direction;
    if (phase == kTopPhase || phase == 1) direction = -direction;
    if (KeyAvailable()) return ReadKeyCode();
  }
}
