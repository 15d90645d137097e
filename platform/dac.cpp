// SPDX-License-Identifier: MIT
#include "platform/dac.h"

namespace pc {

// Steps through the palette one colour component at a time, with separate positions for reading
// and writing; setting an index starts again at red and drops a half-written triple. Past entry
// 255 the 8-bit index wraps to 0.
void Dac::SetReadIndex(std::uint8_t index) {
  readIndex = index;
  readComponent = 0;
}

void Dac::SetWriteIndex(std::uint8_t index) {
  writeIndex = index;
  writeComponent = 0;
}

std::uint8_t Dac::ReadData() {
  const std::uint8_t value = entries[readIndex][readComponent];
  if (++readComponent == 3) {
    readComponent = 0;
    ++readIndex;
  }
  return value;
}

bool Dac::WriteData(std::uint8_t value) {
  // Only the low six bits count: 70 is kept as 6.
  writeLatch[writeComponent] = value & 63;
  if (++writeComponent < 3) return false;
  entries[writeIndex] = writeLatch;
  writeComponent = 0;
  ++writeIndex;
  return true;
}

std::array<Dac::Entry, 256> Dac::TextModeDefaults() {
  // Entry bits: 0 blue, 1 green, 2 red at two thirds; 3 blue, 4 green, 5 red at one third.
  std::array<Entry, 256> table{};
  for (int i = 0; i < 64; ++i) {
    auto level = [i](int strong, int weak) {
      // Entry 20 has bits 2 and 4 set, which gives red 42, green 21 and blue 0.
      return static_cast<std::uint8_t>(((i >> strong) & 1) * 42 + ((i >> weak) & 1) * 21);
    };
    table[static_cast<std::size_t>(i)] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return table;
}

}  // namespace pc
