// SPDX-License-Identifier: MIT
#include "app/viewer_piece.h"

#include <algorithm>
#include <cctype>

#include "formats/kvs_picture.h"
#include "formats/scene_file.h"

namespace {

// Turns the bytes of a file into a piece ready for the screen. PieceOfFile picks a reader by the
// name's ending, or by the content when the ending is unknown, then settles the font and lets
// TakeCells lay the picture out on a blank grid. The font height has to be final before TakeCells
// runs, because ScreenRows derives the least number of rows from it. Problems met on the way are
// gathered into one note and do not stop the piece from being made.
constexpr int kColumns = 80;
constexpr std::uint8_t kBlankAttribute = 0x07;
constexpr int kShortestFont = 8;  // shorter fonts show in cells of this height

// Only the name's characters are lowered, so the ending must be given in lower case: "ART.KVS"
// matches ".kvs".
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

// The file's own font at its height (at least kShortestFont lines: shorter glyphs get blank
// lines below them). Returns what cannot be shown, if anything.
std::string TakeFont(ViewerPiece& piece, const formats::Font& font) {
  piece.font = PieceFont::Own;
  piece.fontHeight = std::max(font.height, kShortestFont);
  // A font of 300 characters counts as 256, and its remaining glyphs are not copied.
  piece.glyphCount = font.Count() >= 512 ? 512 : 256;
  // The zero fill supplies the blank lines under short glyphs: with a height of 6, glyph 2 is read
  // from byte 12 and written at byte 16, and its last two lines stay 0.
  piece.glyphs.assign(static_cast<std::size_t>(piece.glyphCount * piece.fontHeight), 0);
  for (int code = 0; code < piece.glyphCount; ++code)
    for (int line = 0; line < font.height; ++line)
      piece.glyphs[static_cast<std::size_t>(code * piece.fontHeight + line)] =
          font.glyphs[static_cast<std::size_t>(code * font.height + line)];
  if (font.height < kShortestFont)
    return "its font is 8x" + std::to_string(font.height) + "; shown in 8x8 cells";
  return "";
}

}  // namespace

// A partial row is dropped: 16 lines give 25 rows, 14 lines give 28.
int ScreenRows(const ViewerPiece& piece) { return kScreenLines / piece.fontHeight; }

void TakeCells(ViewerPiece& piece, const formats::Picture& picture) {
  piece.width = picture.width;
  piece.height = picture.height;
  piece.columns = std::max(picture.width, kColumns);
  piece.rowCount = std::max(picture.height, ScreenRows(piece));
  const std::size_t rowBytes = static_cast<std::size_t>(piece.columns) * 2;
  piece.cells.assign(static_cast<std::size_t>(piece.rowCount) * rowBytes, 0);
  // Attributes sit at the odd offsets, after their character codes.
  for (std::size_t i = 1; i < piece.cells.size(); i += 2) piece.cells[i] = kBlankAttribute;
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < picture.width; ++column) {
      const formats::Cell& cell = picture.At(column, row);
      // In an 80-column piece, row 2, column 3 is at 2 * 160 + 6 = 326.
      const std::size_t at = static_cast<std::size_t>(row) * rowBytes + column * 2u;
      piece.cells[at] = cell.code;
      piece.cells[at + 1] = cell.attribute;
    }
}

ViewerPiece PieceOfFile(const ViewerFile& file) {
  ViewerPiece piece;
  // Without a slash, rfind returns npos, and adding 1 wraps it to 0, which keeps the whole name.
  piece.name = file.name.substr(file.name.rfind('/') + 1);
  piece.fileBytes = file.bytes.size();
  piece.vgaFont = ChooseFont("");
  // A file that was read in part still goes to its reader below; this exit is for one that yielded
  // no bytes.
  if (file.bytes.empty() && !file.readProblem.empty()) {
    piece.format = "unread";
    piece.glyphs = ChosenGlyphs(piece.vgaFont);
    TakeCells(piece, formats::Picture{});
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
      std::vector<std::string> endings = formats::SceneEndings();
      endings.push_back(".kvs");
      note = std::string("read as ") + std::string(formats::InfoOf(*format).name) +
             ": the name does not end in " + formats::JoinedList(endings);
    }
    piece.format = formats::InfoOf(*format).name;
    // This also holds for an unknown ending that fell back to ANSi, not only for names that ask
    // for it.
    piece.ansiText = *format == formats::SceneFormat::Ansi;
    read = formats::ReadScene(*format, file.bytes);
  }
  const formats::Picture& picture = read.picture;
  piece.iceColours = picture.iceColours;
  piece.sauce = picture.sauce;
  if (picture.palette) piece.palette = *picture.palette;

  const auto add = [&note](const std::string& more) {
    if (!more.empty()) note += (note.empty() ? "" : "; ") + more;
  };
  // A font carried by the picture wins over the one its SAUCE record names.
  if (picture.font) {
    add(TakeFont(piece, *picture.font));
  } else if (piece.font == PieceFont::Standard) {
    if (picture.sauce && picture.sauce->HasFlags())
      piece.vgaFont = ChooseFont(picture.sauce->fontName);
    add(piece.vgaFont.note);
    piece.fontHeight = piece.vgaFont.height;
    piece.glyphs = ChosenGlyphs(piece.vgaFont);
  }
  if (picture.sauce) {
    if (picture.sauce->LetterSpacing() == 8) piece.cellWidth = 8;
    piece.squarePixels = picture.sauce->Aspect() == formats::kSauceSquare;
  }
  // The cells come after the font, since a font 8 lines high needs at least 50 rows where one of
  // 16 needs 25.
  TakeCells(piece, picture);
  // Said only when neither damage nor a read problem already explains the empty picture.
  if (picture.height == 0 && read.damage.empty() && file.readProblem.empty())
    add("the file holds no picture");
  // What is wrong with the file comes first.
  if (!read.damage.empty()) note = read.damage + (note.empty() ? "" : "; " + note);
  // Put in front last, so the note reads: read problem, damage, then the rest.
  if (!file.readProblem.empty()) note = file.readProblem + (note.empty() ? "" : "; " + note);
  piece.note = note;
  return piece;
}
