// SPDX-License-Identifier: MIT
// PCBoard (.PCB): code page 437 text with the bulletin board's colour codes, "@X" and two hex
// digits, background then foreground (as an attribute byte: @X1F is white on blue, a
// background digit 8-F sets bit 7), and "@CLS@", which clears the screen. CR, LF (to the
// start of the next row), TAB and wrapping at the width as in ANSI text; any other '@' is a
// character. Byte 26 ends the text: a SAUCE record may follow it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

// Reads a PCBoard file. The width is `columns` when not 0, else the SAUCE record's (character
// data, TInfo1), else 80; the height is the last row written, or the record's line count
// if that is more. Text starts grey on black
// (@X07); cells never written are kUnwrittenCell. iCE colours come from the record's flag.
ReadResult ReadPcBoard(std::span<const std::uint8_t> file, int columns = 0);

// Writes the cells as text and a colour code wherever the attribute changes (one before the
// first cell), row by row: a full row wraps by itself, a row ending in kUnwrittenCell cells
// stops before them with CR LF. Codes 9, 10, 13 and 26 are written as blanks, and a code
// between an '@' and an 'X' or "CLS@" so that it reads back as the character. Then a SAUCE
// record: PCBoard, the width and height, the iCE flag, and the other fields of
// `picture.sauce`.
std::vector<std::uint8_t> WritePcBoard(const Picture& picture);

}  // namespace formats
