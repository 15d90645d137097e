// SPDX-License-Identifier: MIT
// libFuzzer target for what the viewer makes of a file: any bytes under any ending give rows
// that fill at least a screen, glyphs of the font it is shown in at a height the adapter
// shows, and a note of one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/viewer_piece.h"
#include "formats/scene_file.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

// Every ending of the table, a source, an unknown ending and an upper-case one in a folder.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const std::string& ending : formats::SceneEndings()) names.push_back("f" + ending);
  names.insert(names.end(), {"f.kvs", "f.txt", "dir/F.XB"});
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the name, the rest is the file.
  static const std::vector<std::string> kNames = Names();
  ViewerFile file;
  file.name = kNames[data[0] % kNames.size()];
  file.bytes.assign(data + 1, data + size);
  const ViewerPiece piece = PieceOfFile(file);
  Require(piece.rowCount >= ScreenRows(piece) && piece.rowCount >= piece.height);
  Require(piece.columns >= 80 && piece.columns >= piece.width);
  Require(piece.cells.size() ==
          static_cast<std::size_t>(piece.rowCount) * static_cast<std::size_t>(piece.columns) * 2);
  Require(piece.fontHeight >= 8 && piece.fontHeight <= 32);
  Require(piece.cellWidth == 8 || piece.cellWidth == 9);
  Require(piece.glyphCount == 256 || piece.glyphCount == 512);
  Require(piece.font == PieceFont::Magazine ||
          piece.glyphs.size() == static_cast<std::size_t>(piece.glyphCount * piece.fontHeight));
  Require(piece.note.find('\n') == std::string::npos);
  Require(piece.fileBytes == size - 1);
  return 0;
}
