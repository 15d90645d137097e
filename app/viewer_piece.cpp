// SPDX-License-Identifier: MIT
#include "app/viewer_piece.h"

#include <algorithm>
#include <cctype>

#include "formats/kvs_picture.h"
#include "formats/scene_file.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRowBytes = kColumns * 2;
constexpr std::uint8_t kBlankAttribute = 0x07;

bool EndsWith(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  return std::equal(
      ending.begin(), ending.end(), name.end() - static_cast<long>(ending.size()),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

bool StartsWithXBinHeader(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kMagic[] = {'X', 'B', 'I', 'N', 26};
  return bytes.size() >= sizeof kMagic && std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin());
}

const char* FormatName(formats::SceneFormat format) {
  switch (format) {
    case formats::SceneFormat::Ansi:
      return "ANSi";
    case formats::SceneFormat::Bin:
      return "Binary text";
    case formats::SceneFormat::XBin:
      break;
  }
  return "XBin";
}

// The rows the screen shows: the picture's first 80 columns, blanks past its edges.
void FillRows(ViewerPiece& piece, const formats::Picture& picture) {
  piece.lastRow = std::max(picture.height, 25);
  piece.rows.assign(static_cast<std::size_t>(piece.lastRow) * kRowBytes, 0);
  for (std::size_t i = 1; i < piece.rows.size(); i += 2) piece.rows[i] = kBlankAttribute;
  const int columns = std::min(picture.width, kColumns);
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < columns; ++column) {
      const formats::Cell& cell = picture.At(column, row);
      const std::size_t at = static_cast<std::size_t>(row) * kRowBytes + column * 2u;
      piece.rows[at] = cell.code;
      piece.rows[at + 1] = cell.attribute;
    }
}

// The file's own font as the adapter's 16-line cells hold it: shorter glyphs get blank lines
// below them, taller ones lose their lowest lines. Returns what cannot be shown, if anything.
std::string TakeFont(ViewerPiece& piece, const formats::Font& font) {
  piece.font = PieceFont::Own;
  const int lines = std::min(font.height, 16);
  for (int code = 0; code < 256; ++code)
    for (int line = 0; line < lines; ++line)
      piece.glyphs[static_cast<std::size_t>(code)].lines[static_cast<std::size_t>(line)] =
          font.glyphs[static_cast<std::size_t>(code * font.height + line)];
  std::string note;
  if (font.height != 16)
    note = "its font is 8x" + std::to_string(font.height) + "; shown in 8x16 cells";
  if (font.Count() > 256)
    note += std::string(note.empty() ? "" : "; ") + "its second 256 characters are not shown";
  return note;
}

}  // namespace

ViewerPiece PieceOfFile(const ViewerFile& file) {
  ViewerPiece piece;
  piece.name = file.name.substr(file.name.rfind('/') + 1);
  piece.fileBytes = file.bytes.size();
  if (file.bytes.empty() && !file.readProblem.empty()) {
    piece.format = "unread";
    FillRows(piece, formats::Picture{});
    piece.note = file.readProblem;
    return piece;
  }
  formats::ReadResult read;
  std::string note;
  if (EndsWith(file.name, ".kvs")) {
    piece.format = "korvan source";
    piece.font = PieceFont::Magazine;
    read = formats::ReadKvsPicture(file.bytes, piece.name);
  } else {
    std::optional<formats::SceneFormat> format = formats::SceneFormatOfName(file.name);
    if (!format) {
      format = StartsWithXBinHeader(file.bytes) ? formats::SceneFormat::XBin
                                                : formats::SceneFormat::Ansi;
      note = std::string("read as ") + FormatName(*format) +
             ": the name does not end in .ans, .bin, .xb or .kvs";
    }
    piece.format = FormatName(*format);
    read = formats::ReadScene(*format, file.bytes);
  }
  const formats::Picture& picture = read.picture;
  piece.width = picture.width;
  piece.height = picture.height;
  piece.iceColours = picture.iceColours;
  piece.sauce = picture.sauce;
  if (picture.palette) piece.palette = *picture.palette;
  FillRows(piece, picture);

  const auto add = [&note](const std::string& more) {
    if (!more.empty()) note += (note.empty() ? "" : "; ") + more;
  };
  if (picture.font) add(TakeFont(piece, *picture.font));
  if (picture.width > kColumns)
    add(std::to_string(picture.width) + " columns wide; the first 80 are shown");
  if (picture.height == 0 && read.damage.empty() && file.readProblem.empty())
    add("the file holds no picture");
  // What is wrong with the file comes first.
  if (!read.damage.empty()) note = read.damage + (note.empty() ? "" : "; " + note);
  if (!file.readProblem.empty()) note = file.readProblem + (note.empty() ? "" : "; " + note);
  piece.note = note;
  return piece;
}
