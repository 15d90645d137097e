// SPDX-License-Identifier: MIT
// Plain text (.ASC, .NFO, .DIZ): code page 437 characters in grey on black, with CR, LF (to
// the start of the next row), TAB and wrapping at the width as on the DOS screen; every other
// byte is a character, escape codes too. Byte 26 ends the text: a SAUCE record may follow it.
#pragma once

#include <cstdint>
#include <span>

#include "formats/picture.h"

namespace formats {

// Reads a text file. The width is `columns` when not 0, else the SAUCE record's (character
// data, TInfo1), else 80; the height is the last row written, or the record's line count if
// that is more. Cells never written are kUnwrittenCell.
ReadResult ReadAscii(std::span<const std::uint8_t> file, int columns = 0);

}  // namespace formats
