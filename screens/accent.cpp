// SPDX-License-Identifier: MIT
#include "screens/accent.h"

#include "platform/console.h"
#include "platform/video.h"

namespace {
// Animates a text colour by rewriting DAC entry 5, so text already on screen changes without being
// redrawn. The pulse advances one count per call, while the ramps and the move to grey block until
// they are done.
constexpr std::int16_t kPulseDivisor = 380;
constexpr std::uint8_t kGrey = 42;

void StepToward(std::uint8_t& v) {
  if (v < kGrey) ++v;
  if (v > kGrey) --v;
}
}  // namespace

void AccentPulse(AccentPulseState& pulse) {
  pulse.counter = static_cast<std::int16_t>(pulse.counter + pulse.step);
  // Turning at 23941 and 3799 keeps the level between 9 and 63, the top of the DAC's 6-bit range.
  if (pulse.counter > 63 * kPulseDivisor) pulse.step = -1;
  if (pulse.counter < 10 * kPulseDivisor) pulse.step = 1;
  const std::int16_t level = static_cast<std::int16_t>(pulse.counter / kPulseDivisor);
  if (level != pulse.lastLevel) {
    const auto v = static_cast<std::uint8_t>(level);
    WriteDacEntry(5, v, 0, v);
    pulse.lastLevel = level;
  }
}

void AccentToBlack() { WriteDacEntry(5, 0, 0, 0); }

void AccentRampUp() {
  for (int v = 0; v <= kGrey; ++v) {
    const auto g = static_cast<std::uint8_t>(v);
    WriteDacEntry(5, g, g, g);
    DelayMs(20);
  }
}

void AccentRampDown() {
  for (int v = kGrey; v >= 0; --v) {
    const auto g = static_cast<std::uint8_t>(v);
    WriteDacEntry(5, g, g, g);
    DelayMs(15);
  }
}

void AccentToGrey() {
  std::uint8_t red = 0, green = 0, blue = 0;
  do {
    // Reading the entry back lets the move start from whatever the pulse left. From 63, 0, 63, red
    // and blue arrive after 21 passes and green after 42.
    ReadDacEntry(5, red, green, blue);
    StepToward(red);
    StepToward(green);
    StepToward(blue);
    WriteDacEntry(5, red, green, blue);
    DelayMs(20);
  } while (!(red == kGrey && green == kGrey && blue == kGrey));
}

void ResetContentColours() {
  WriteDacEntry(2, 0, 42, 0);
  WriteDacEntry(5, 42, 0, 42);
}

void ClearListWindow() {
  SetWindow(29, 4, 50, 9);
  ClearWindow();
  SetWindow(1, 1, 80, 25);
}
