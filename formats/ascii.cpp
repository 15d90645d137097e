// SPDX-License-Identifier: MIT
#include "formats/ascii.h"

#include "formats/ansi.h"
#include "formats/text_canvas.h"

namespace formats {

// Plays the file's text byte by byte onto a TextCanvas, then moves the finished picture into the
// result and adds what the SAUCE record says.
ReadResult ReadAscii(std::span<const std::uint8_t> file, int columns) {
  const SauceSplit split = SplitSauce(file);
  TextCanvas canvas = StartCanvas(CharacterColumns(split.sauce, columns, 80));
  for (const std::uint8_t byte : split.data) {
    if (byte == 26) break;
    if (byte == '\r') {
      canvas.CarriageReturn();
    } else if (byte == '\n') {
      canvas.LineFeed();
    } else if (byte == '\t') {
      canvas.Tab();
    } else if (!canvas.Put({byte, 0x07})) {
      break;
    }
  }
  ReadResult result;
  result.picture = std::move(canvas.picture);
  // One message is kept: the canvas's damage goes before that of the SAUCE split.
  result.damage = !canvas.damage.empty() ? canvas.damage : split.damage;
  result.picture.sauce = split.sauce;
  result.picture.iceColours = split.sauce && split.sauce->IceColours();
  // This can add rows but not cut them: 10 rows and a record of 25 gain 15 unwritten ones.
  if (result.picture.height < CharacterRows(split.sauce))
    result.picture.Resize(CharacterRows(split.sauce), kUnwrittenCell);
  return result;
}

}  // namespace formats
