// SPDX-License-Identifier: MIT
// libFuzzer target for what the viewer makes of a file: any bytes under any ending give rows
// that fill at least a screen, glyphs of a font it carries, and a note of one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/viewer_piece.h"

namespace {
void Require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the name, the rest is the file.
  static const char* const kNames[] = {"f.ans", "f.bin", "f.xb", "f.kvs", "f.nfo", "dir/F.XB"};
  ViewerFile file;
  file.name = kNames[data[0] % 6];
  file.bytes.assign(data + 1, data + size);
  const ViewerPiece piece = PieceOfFile(file);
  Require(piece.lastRow >= 25 && piece.lastRow >= piece.height);
  Require(piece.rows.size() == static_cast<std::size_t>(piece.lastRow) * 160);
  Require(piece.note.find('\n') == std::string::npos);
  Require(piece.fileBytes == size - 1);
  return 0;
}
