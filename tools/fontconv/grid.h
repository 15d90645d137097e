// SPDX-License-Identifier: MIT
// Glyph grids: glyphs as text, one line per scan line, '#' set and '.' clear, for editing
// a font by hand.
//
//   code 65 A
//   ........
//   ...#....      (16 lines of 8 cells)
//
// Blank lines and lines starting with ';' between glyphs are ignored.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "tools/fontc/bdf.h"

namespace grid {

// Writes the glyphs of codes first to last.
void Dump(std::ostream& out, const bdf::Font& font, int first, int last);

// Reads a grid file: code -> glyph. Throws bdf::Error naming the line on a bad grid.
std::map<int, bdf::Glyph> Read(const std::string& path);

}  // namespace grid
