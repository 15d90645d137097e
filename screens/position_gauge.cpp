// SPDX-License-Identifier: MIT
#include "screens/position_gauge.h"

#include <cstring>

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "resources/resources.h"

// Splits the percentage into full cells worth 8 each and a remainder of 0-7 that picks the row
// pattern for the partial cell's glyph, then prints the number right-aligned.
void DrawPositionGauge(std::int16_t percentage) {
  SetTextColor(10);
  WriteGlyph(198, GaugeFullGlyph);
  const int full = percentage / 8;
  const int part = percentage % 8;
  for (int i = 1; i <= 13; ++i) {
    GotoCell(58 + i, 24);
    WriteChar(i <= full ? 198 : 32);
  }
  std::uint8_t* block = AllocBlock(16);
  std::memset(block, 0, 16);
  for (int line : {4, 6, 7, 9}) block[line] = GaugeRowPatterns[static_cast<std::size_t>(part)];
  GlyphBitmap partial;
  std::memcpy(partial.lines.data(), block, 16);
  WriteGlyph(199, partial);
  FreeBlock(block, 16);
  // At 61, seven cells are full and the partial one goes in column 66; at 100 it lands in column
  // 71, the bar's last.
  GotoCell(59 + full, 24);
  WriteChar(199);
  GotoCell(75, 24);
  if (percentage == 100) {
    WriteText("100");
  } else if (percentage >= 10) {
    WriteChar(' ');
    WriteNumber(percentage);
  } else {
    WriteText("  ");
    WriteNumber(percentage);
  }
}
