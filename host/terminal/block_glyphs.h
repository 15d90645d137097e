// SPDX-License-Identifier: MIT
// The Unicode block element (and colours) closest to an 8x16 glyph bitmap, for the character codes
// whose glyphs the program draws itself at run time (the position gauge, the exit logo): a terminal
// cannot show our bitmaps, but a block, half, quadrant or eighth-block character can follow them as
// they change.
#pragma once

#include <cstdint>

namespace terminal {

// `rows`: 16 scan lines, top first, bit 7 the leftmost pixel.
//
// The choice is the candidate at the least pixel distance, with one refinement: a glyph made
// of one row pattern repeated on scan lines with gaps between them (hatching, such as the
// gauge's four thin lines) stands for that pattern at full height, so a hatched full cell is
// a full block and a hatched left part a left eighth-block.
char32_t ClosestBlockCharacter(const std::uint8_t rows[16]);

struct BlockChoice {
  char32_t character = U' ';
  bool inverted = false;  // shown in swapped colours, so that its gaps are the glyph's ink
};

// The closest of the candidates as they are and in swapped colours (a lower five-eighths
// block in swapped colours is an upper three-eighths one), with the same refinement; among
// equally close choices the one in the cell's own colours wins.
BlockChoice ClosestBlock(const std::uint8_t rows[16]);

// The 16 scan lines a block character covers (8 pixels wide); false if `c` is not one of
// the candidates.
bool BlockCharacterRows(char32_t c, std::uint8_t rows[16]);

}  // namespace terminal
