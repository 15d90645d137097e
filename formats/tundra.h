// SPDX-License-Identifier: MIT
// TundraDraw (.TND): byte 24 and "TUNDRA24", then characters with commands among them:
//   1, row, column (32 bits each, big-endian, from 0)   the cursor moves there
//   2, character, 0, red, green, blue                   a new foreground, then the character
//   4, character, 0, red, green, blue                   a new background, then the character
//   6, character, 0, r, g, b, 0, r, g, b                both, then the character
// Colours are 24-bit; any other byte is a character. Cells wrap at the width. A SAUCE record
// may follow.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/picture.h"

namespace formats {

// Reads a TundraDraw file. The width is `columns` when not 0, else the SAUCE record's
// (character data, TInfo1), else 80; the height is the last row written, or the record's line
// count if that is more. Text starts grey on black. The colours become the 16 text colours:
// the standard ones where they are standard, the file's own in the palette otherwise (the
// nearest of the 16 most used, when it has more, with a note); attribute bit 7 is a bright
// background (iCE colours). A jump outside the picture ends it.
ReadResult ReadTundra(std::span<const std::uint8_t> file, int columns = 0);

// Writes every cell with its colours from the palette (the standard one without), both colours
// with the first cell and a colour command wherever they change (and for codes 1, 2, 4 and 6,
// which can only follow one), and a SAUCE record: TundraDraw, the width and height, the iCE
// flag and the other fields of `picture.sauce` but the comments, which renderers read as
// cells. Attribute bit 7 is a bright background whatever the picture's colour mode.
std::vector<std::uint8_t> WriteTundra(const Picture& picture);

}  // namespace formats
