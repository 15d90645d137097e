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

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

inline constexpr int kAnsiDefaultColumns = 80;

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
