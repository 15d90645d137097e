// SPDX-License-Identifier: MIT
#include "formats/kvs_picture.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "formats/sauce.h"
#include "platform/cp437.h"

namespace formats {

namespace {

// Converts between parsed .kvs sources and Pictures. Reading goes from the file's bytes through
// ParseKvs to PictureOfKvs, which fills the cells and sorts the comments into SAUCE fields and
// SAUCE comment lines. Writing goes the other way: KvsOfPicture checks the size, writes the
// comments and header, then calls AppendLayer once for each layer with one shared table of row
// ends. The text it builds follows the order ParseKvs expects.
constexpr int kWidth = 80;

// Takes off blanks only, not tabs. Once a first character is found, a last one exists too, so the
// length is at least 1.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "key: value" of a comment line, if the key is one of the SAUCE fields.
bool Field(const std::string& comment, std::string& key, std::string& value) {
  const std::string line = Trimmed(comment);
  // The first colon splits the line, so a value may hold more of them: "title: A: B" gives "A: B".
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  key = line.substr(0, colon);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array<const char*, 5> kKeys = {"title", "author", "group", "date", "ice"};
  // Any other key makes the line an ordinary comment. The key is compared with no blanks removed
  // before the colon, so "title : x" is one too.
  if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) return false;
  value = Trimmed(line.substr(colon + 1));
  return true;
}

enum class Layer { Chars, Foreground, Background };

// One layer: a name line, then per row 80 cells and '|'. Cells from `written[row]` on are
// unwritten: a blank in the chars layer, '.' in the colour layers.
void AppendLayer(std::string& text, const Picture& picture, const std::vector<int>& written,
                 Layer layer) {
  text += layer == Layer::Chars ? "chars:\n" : layer == Layer::Foreground ? "fg:\n" : "bg:\n";
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      const Cell& cell = picture.At(column, row);
      // Only the closing run counts as unwritten here; such a cell with a written one after it is
      // output as an ordinary cell.
      const bool unwritten = column >= written[static_cast<std::size_t>(row)];
      if (layer == Layer::Chars) {
        AppendUtf8(text, unwritten ? U' ' : Cp437ToUnicode(cell.code));
      } else if (unwritten) {
        text += '.';
      } else {
        // The background digit takes all four high bits: attribute 0x9E gives foreground E and
        // background 9, and ParseKvs puts the 9 back into the same bits.
        const int digit = layer == Layer::Foreground ? cell.attribute & 15 : cell.attribute >> 4;
        text += "0123456789ABCDEF"[digit];
      }
    }
    text += "|\n";
  }
}

}  // namespace

Picture PictureOfKvs(const KvsImage& source) {
  Picture picture;
  picture.width = kWidth;
  picture.Resize(source.height, Cell{});
  for (int row = 1; row <= source.height; ++row) {
    const int written = source.rowWidths[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= kWidth; ++column) {
      // KvsImage counts columns and rows from 1, Picture from 0.
      picture.At(column - 1, row - 1) =
          column <= written ? Cell{source.Char(column, row), source.Attr(column, row)}
                            : kUnwrittenCell;
    }
  }
  Sauce sauce = VgaTextSauce();
  for (const std::string& comment : source.comments) {
    std::string key, value;
    if (!Field(comment, key, value)) {
      // Converted before it is cut, so that the cuts fall between whole characters, one byte each,
      // and not inside a UTF-8 sequence.
      std::string text = Cp437OfUtf8(Trimmed(comment));
      // The test comes last so that an empty comment still gives one empty line. 150 characters
      // give lines of 64, 64 and 22.
      do {
        sauce.comments.push_back(text.substr(0, kCommentLineBytes));
        text.erase(0, std::min(text.size(), kCommentLineBytes));
      } while (!text.empty());
      continue;
    }
    // When a key is repeated, the last line with it wins.
    if (key == "title") sauce.title = Cp437OfUtf8(value);
    if (key == "author") sauce.author = Cp437OfUtf8(value);
    if (key == "group") sauce.group = Cp437OfUtf8(value);
    if (key == "date") sauce.date = value;
    // Only the exact value "yes" turns iCE colours on; another value turns them off again.
    if (key == "ice") picture.iceColours = value == "yes";
  }
  picture.sauce = std::move(sauce);
  return picture;
}

std::string KvsOfPicture(const Picture& picture) {
  // The size is checked before any text is built, since AppendLayer reads 80 cells of every row.
  if (picture.width != kWidth)
    throw KvsError("the picture is " + std::to_string(picture.width) +
                   " columns wide; a .kvs source has 80");
  if (picture.height < 1 || picture.height > kKvsMaxHeight)
    throw KvsError("the picture has " + std::to_string(picture.height) +
                   " rows; a .kvs source has 1 to " + std::to_string(kKvsMaxHeight));
  std::string text;
  if (picture.sauce) {
    const Sauce& s = *picture.sauce;
    const std::array<std::pair<const char*, const std::string*>, 4> fields = {
        {{"title", &s.title}, {"author", &s.author}, {"group", &s.group}, {"date", &s.date}}};
    // Empty fields are left out, so a record without a title gives no "# title:" line.
    for (const auto& [key, value] : fields)
      if (!value->empty()) text += "# " + std::string(key) + ": " + Utf8OfCp437(*value) + "\n";
    for (const std::string& comment : s.comments) text += "# " + Utf8OfCp437(comment) + "\n";
  }
  if (picture.iceColours) text += "# ice: yes\n";
  text += "kvs 80x" + std::to_string(picture.height) + "\n";
  // Per row, where its closing run of unwritten cells starts.
  std::vector<int> written(static_cast<std::size_t>(picture.height), kWidth);
  for (int row = 0; row < picture.height; ++row) {
    // A reference, so the loop below lowers the entry in `written` itself.
    int& end = written[static_cast<std::size_t>(row)];
    while (end > 0 && picture.At(end - 1, row) == kUnwrittenCell) --end;
  }
  // All three layers get the same row ends: ParseKvs refuses a '.' that is not in both colour
  // layers, or that has no blank in the chars layer.
  AppendLayer(text, picture, written, Layer::Chars);
  AppendLayer(text, picture, written, Layer::Foreground);
  AppendLayer(text, picture, written, Layer::Background);
  return text;
}

ReadResult ReadKvsPicture(std::span<const std::uint8_t> file, const std::string& name) {
  ReadResult result;
  try {
    const std::string text(file.begin(), file.end());
    // Height 0 leaves the number of rows to the file's own header.
    result.picture = PictureOfKvs(
        ParseKvs(name, text, {.height = 0, .allowUnwritten = true, .allowReserved = true}));
  } catch (const KvsError& error) {
    // The message may quote a line of the file: kept to one short line.
    result.picture = Picture{};
    result.damage = std::string(error.what()).substr(0, 160);
    // The cast matters where char is signed: the UTF-8 bytes from 0x80 up would be negative and
    // turn into blanks.
    for (char& c : result.damage)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return result;
}

}  // namespace formats
