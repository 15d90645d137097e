// SPDX-License-Identifier: MIT
// Crunched text screens: a byte code that writes runs of cells into a text buffer.
//
//   0-15   set the foreground colour          16-23  set the background colour (0-7)
//   24     new line: the line start moves down one row, output returns to it
//   25 n   n + 1 blanks                       26 n c n + 1 copies of character c
//   27     toggle the blink bit               28-31  no effect
//   32-255 one cell of that character
//
// Every decode starts with attribute 0. Cells go on linearly, 2 bytes each, so a long row
// continues on the next one. This header has no platform dependency: the magazine decodes
// into the text buffer, the tools into plain images.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

constexpr std::uint8_t kCrunchBackground = 16;  // + background 0-7
constexpr std::uint8_t kCrunchNewLine = 24;
constexpr std::uint8_t kCrunchBlankRun = 25;
constexpr std::uint8_t kCrunchCharRun = 26;
constexpr std::uint8_t kCrunchBlink = 27;
constexpr std::uint8_t kCrunchNoOp = 28;  // 28-31 are all ignored

// Walks `length` bytes of `source` and calls writeCell(offset, character, attribute) for
// every cell the stream writes, `offset` being the cell's character byte (its attribute byte
// follows). Never reads past `length`: a run code cut short by the end writes nothing more.
// Cells that would fall outside a 4000-byte screen are dropped.
template <typename WriteCell>
void DecodeCrunched(const std::uint8_t* source, int destinationOffset, std::uint16_t length,
                    WriteCell&& writeCell) {
  const std::uint8_t* const end = source + length;
  std::uint8_t attribute = 0;
  std::int64_t lineStart = destinationOffset;
  std::int64_t position = destinationOffset;
  auto put = [&](std::uint8_t character, int count) {
    for (int i = 0; i < count; ++i, position += 2) {
      if (position >= 0 && position + 1 < kScreenBytes) {
        writeCell(static_cast<int>(position), character, attribute);
      }
    }
  };
  while (source != end) {
    const std::uint8_t code = *source++;
    if (code >= 32) {
      put(code, 1);
    } else if (code < kCrunchBackground) {
      attribute = static_cast<std::uint8_t>((attribute & 0xF0) | code);
    } else if (code < kCrunchNewLine) {
      attribute = static_cast<std::uint8_t>((attribute & 0x8F) | ((code - kCrunchBackground) << 4));
    } else if (code == kCrunchNewLine) {
      lineStart += kScreenColumns * 2;
      position = lineStart;
    } else if (code == kCrunchBlankRun) {
      if (end - source < 1) return;
      put(' ', *source++ + 1);
    } else if (code == kCrunchCharRun) {
      if (end - source < 2) return;
      const int count = source[0] + 1;
      const std::uint8_t character = source[1];
      source += 2;
      put(character, count);
    } else if (code == kCrunchBlink) {
      attribute ^= 0x80;
    }
  }
}

// Which cells of a screen a stream writes: columns 1 to width of each row.
using RowWidths = std::array<std::uint8_t, kScreenRows>;
using CellMask = std::array<bool, kScreenColumns * kScreenRows>;

// Decodes a stream over `image` (left as it is where the stream writes nothing) and marks
// the written cells in `written` when given.
void DecodeCrunchedImage(const std::uint8_t* source, std::uint16_t length, ScreenImage& image,
                         CellMask* written = nullptr);

struct CrunchOptions {
  // A blank looks the same whatever its foreground and blink bit, so the encoder may give
  // it any; otherwise every attribute is reproduced exactly.
  bool anyBlankForeground = false;
  // When set, the tail of a row that looks like blanks in this attribute is left unwritten,
  // to show the cleared screen underneath.
  std::optional<std::uint8_t> clearedAttribute;
};

// Encodes columns 1 to widths[r] of each row of `image` into the shortest stream this
// encoder finds (an exact search over colour codes, literal cells and runs). Decoded at
// offset 0 it writes exactly those cells (fewer when a tail is trimmed) and no others.
std::vector<std::uint8_t> CrunchScreen(const ScreenImage& image, const RowWidths& widths,
                                       const CrunchOptions& options = {});

// Every cell of `image`, exactly.
std::vector<std::uint8_t> CrunchScreen(const ScreenImage& image);

// Brings a stream to exactly `length` bytes by appending `filler`, which must change no cell
// (a no-op code, or new-line codes after the last written row). False if it is too long.
bool PadCrunched(std::vector<std::uint8_t>& stream, std::size_t length, std::uint8_t filler);
