// SPDX-License-Identifier: MIT
// A stream decoded over a screen of sentinel cells, so unwritten cells can be told apart.
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"
#include "resources/crunch_codec.h"

// The sentinels only make unwritten cells visible. A stream may write the same values, so the
// written mask decides.
constexpr std::uint8_t kSentinelChar = 0xFA;
constexpr std::uint8_t kSentinelAttr = 0xEE;

// Columns and rows count from 1 in all the accessors.
struct DecodedTestScreen {
  ScreenImage image{};
  CellMask written{};

  explicit DecodedTestScreen(std::span<const std::uint8_t> stream) {
    for (std::size_t i = 0; i < image.size(); i += 2) {
      image[i] = kSentinelChar;
      image[i + 1] = kSentinelAttr;
    }
    // The length is passed in 16 bits, so a stream may have at most 65535 bytes.
    DecodeCrunchedImage(stream.data(), static_cast<std::uint16_t>(stream.size()), image, &written);
  }
  std::uint8_t Char(int column, int row) const {
    return image[static_cast<std::size_t>(CellOffset(column, row))];
  }
  std::uint8_t Attr(int column, int row) const {
    return image[static_cast<std::size_t>(CellOffset(column, row) + 1)];
  }
  // Bits 4 to 6; the blink bit above them is masked off, so 0xDD gives 5.
  int Bg(int column, int row) const { return (Attr(column, row) >> 4) & 7; }
  bool Written(int column, int row) const {
    return written[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
  }
  int WrittenCount() const {
    int n = 0;
    for (bool w : written) n += w;
    return n;
  }
  // Last written column of a row, 0 if none.
  int Width(int row) const {
    // Scans from the right, so holes further left do not shorten the width.
    for (int c = 80; c >= 1; --c) {
      if (Written(c, row)) return c;
    }
    return 0;
  }
};
