// SPDX-License-Identifier: MIT
// Reading art pieces from .kvs sources: one 80-column rectangle of text cells in three
// layers (characters, foreground, background), read by the same parser as every other source
// (formats/kvs_source.h), with the rules of the art file on top. Any deviation from the
// format stops it with an error naming the file and line (and column, for one cell).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/kvs_source.h"

inline constexpr int kArtColumns = 80;
inline constexpr int kArtMaxRows = 150;  // rows in one art file record
inline constexpr int kArtMinRows = 25;   // a piece fills at least one screen

// A problem in a source file; what() reads "file:line: message" or "file:line:column: ...".
using KvsError = formats::KvsError;

struct ArtCell {
  std::uint8_t code = 0x20;       // code page 437 character
  std::uint8_t attribute = 0x00;  // foreground | background << 4 | blink << 7
};

struct ArtPiece {
  int rows = 0;
  std::vector<ArtCell> cells;  // rows x 80, row-major, top row first
};

// Parses the text of a .kvs art source. `fileName` is used in error messages only.
// Refuses heights outside 25-150, '.' cells, and the codes the program reprograms (198, 199,
// 211-218), besides everything the source format refuses.
ArtPiece ParseArtKvs(std::string_view text, const std::string& fileName);

// Reads and parses a .kvs file; a file that cannot be read is a KvsError too.
ArtPiece ReadArtKvs(const std::string& path);
