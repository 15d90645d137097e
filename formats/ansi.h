// SPDX-License-Identifier: MIT
// .ANS: code page 437 text with ANSI escape sequences, as the DOS console driver drew it.
//
// The reader understands what art files use: SGR colours (0 reset, 1 bold = bright
// foreground, 5 blink = attribute bit 7, 22 and 25 to undo them, 30-37 and 40-47, 39 and 49
// the defaults, 90-97 and 100-107 the bright ones), the cursor moves CUU, CUD, CUF, CUB, CUP
// (A, B, C, D, H and f), save and restore (s, u), erase in display and line (J, K), CR, LF
// (to the start of the next row), TAB, and wrapping at the width. Other sequences are skipped.
// Byte 26 ends the text: a SAUCE record may follow it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/picture.h"
#include "formats/text_canvas.h"

namespace formats {

inline constexpr int kAnsiDefaultColumns = 80;
inline constexpr std::size_t kAnsiMaxParameters = 16;

// ANSI text read a byte at a time: what ReadAnsi does with a whole file, and what the
// viewer's playback at a baud rate follows as the bytes arrive.
struct AnsiStream {
  TextCanvas canvas;   // the cells so far, and the cursor
  bool ended = false;  // byte 26 came, or the text needed more rows than a picture may have

  // The colours being written with.
  struct Pen {
    int foreground = 7;  // 0-7
    int background = 0;  // 0-7
    bool bold = false;
    bool blink = false;
    std::uint8_t Attribute() const;
  } pen;
  std::array<int, 2> saved{};  // column and row of the saved cursor
  // The escape sequence being read.
  enum class Reading : std::uint8_t { Text, Escape, Sequence } reading = Reading::Text;
  std::array<int, kAnsiMaxParameters> parameters{};
  std::size_t parameter = 0;  // index of the parameter being read
  bool anyParameter = false;
};

// A stream writing into an empty picture `width` columns wide (1 to kMaxColumns).
AnsiStream StartAnsi(int width);
// One more byte of the text; nothing once the stream has ended.
void FeedAnsi(AnsiStream& stream, std::uint8_t byte);

// The width a file's SAUCE record gives character data (TInfo1), else `otherwise`; `columns`
// (when not 0) overrides both.
int CharacterColumns(const std::optional<Sauce>& sauce, int columns, int otherwise);
// The number of lines a file's SAUCE record gives character data (TInfo2, at most kMaxRows),
// else 0: a picture read from text has at least as many rows.
int CharacterRows(const std::optional<Sauce>& sauce);

// Reads an ANSI file. The width is `columns` when not 0, else the SAUCE record's (character
// data, TInfo1), else 80; the height is the last row written, or the record's line count if
// that is more. Cells the text never writes are kUnwrittenCell. iCE colours come from the
// record's flag.
ReadResult ReadAnsi(std::span<const std::uint8_t> file, int columns = 0);

// True for the codes the writer cannot put in the text, since readers take them as controls:
// 9, 10, 13, 26 and 27.
bool IsAnsiControlCode(std::uint8_t code);

// Writes the cells as text and colour changes, row by row: a full row wraps by itself, a row
// ending in kUnwrittenCell cells stops before them with CR LF. Control codes (see above) are
// written as blanks. Then a SAUCE record: ANSi, the width and height, the iCE flag, and the
// title, author, group, date, comments, font name, letter spacing and aspect of
// `picture.sauce`.
std::vector<std::uint8_t> WriteAnsi(const Picture& picture);

}  // namespace formats
