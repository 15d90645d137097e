// SPDX-License-Identifier: MIT
#include "tools/artfile/art_record.h"

// Appends each cell as a character and attribute pair, then blank pairs until this record,
// measured from `start`, is full.
void AppendArtRecord(const ArtPiece& piece, std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  for (const ArtCell& cell : piece.cells) {
    out.push_back(cell.code);
    out.push_back(cell.attribute);
  }
  while (out.size() - start < kArtRecordBytes) {
    out.push_back(0x20);
    out.push_back(0x00);
  }
}
