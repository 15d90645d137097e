// SPDX-License-Identifier: MIT
// The palette DAC: 256 entries of 6-bit red, green and blue behind ports 0x3C7, 0x3C8, 0x3C9.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Dac {
  using Entry = std::array<std::uint8_t, 3>;  // red, green, blue, 0-63 each

  std::array<Entry, 256> entries{};
  std::uint8_t readIndex = 0;      // entry the next 0x3C9 read comes from
  std::uint8_t readComponent = 0;  // 0 red, 1 green, 2 blue
  std::uint8_t writeIndex = 0;     // entry the next completed triple goes to
  std::uint8_t writeComponent = 0;
  Entry writeLatch{};  // a triple is stored only once its blue arrives

  void SetReadIndex(std::uint8_t index);   // port 0x3C7
  void SetWriteIndex(std::uint8_t index);  // port 0x3C8
  std::uint8_t ReadData();                 // port 0x3C9 read; advances after blue
  // Port 0x3C9 write; returns true when a whole triple was stored.
  bool WriteData(std::uint8_t value);

  // The standard text-mode palette: the 64 colours of entries 0-63, black above.
  static std::array<Entry, 256> TextModeDefaults();
};

// 6-bit DAC level to 8-bit screen level: round(v * 255 / 63).
constexpr std::uint8_t DacTo8Bit(std::uint8_t v) {
  return static_cast<std::uint8_t>(((v & 63) * 255 + 31) / 63);
}

}  // namespace pc
