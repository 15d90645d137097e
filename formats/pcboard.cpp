// SPDX-License-Identifier: MIT
#include "formats/pcboard.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/ansi.h"
#include "formats/text_canvas.h"

namespace formats {

namespace {

// Turns PCBoard text with its @X colour codes into a Picture and back. The reader keeps a current
// attribute, which each colour code changes and each character put on the canvas takes. The writer
// tracks that attribute the same way and emits a code where it changes. It also emits one where
// characters of the picture would otherwise read as a code, so its choices depend on what
// ReadPcBoard recognises.
constexpr std::uint8_t kEndOfFile = 26;
constexpr std::uint8_t kDefaultAttribute = 0x07;
constexpr std::string_view kClear = "@CLS@";

int HexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsControl(std::uint8_t code) {
  return code == 9 || code == 10 || code == 13 || code == kEndOfFile;
}

// `at` must not be past the end of `text`, since the subtraction is unsigned. Case counts, so
// "@cls@" is no match.
bool StartsWith(std::span<const std::uint8_t> text, std::size_t at, std::string_view word) {
  return text.size() - at >= word.size() &&
         std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

ReadResult ReadPcBoard(std::span<const std::uint8_t> file, int columns) {
  const SauceSplit split = SplitSauce(file);
  TextCanvas canvas = StartCanvas(CharacterColumns(split.sauce, columns, 80));
  std::uint8_t attribute = kDefaultAttribute;
  const std::span<const std::uint8_t> text = split.data;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::uint8_t byte = text[at];
    if (byte == kEndOfFile) break;
    // The length is tested first so that the three bytes after the '@' can be read. If either
    // digit is not hex, the '@' is an ordinary character.
    if (byte == '@' && text.size() - at >= 4 && (text[at + 1] == 'X' || text[at + 1] == 'x') &&
        HexDigit(text[at + 2]) >= 0 && HexDigit(text[at + 3]) >= 0) {
      // The first digit is the background, the second the foreground: "@X1F" gives 0x1F.
      attribute = static_cast<std::uint8_t>(HexDigit(text[at + 2]) << 4 | HexDigit(text[at + 3]));
      // Three, not four: the loop's own ++at steps over the last byte of the code.
      at += 3;
    } else if (byte == '@' && StartsWith(text, at, kClear)) {
      // Drops all rows so far and goes back to the top left. The current attribute stays as it
      // was.
      canvas.picture.Resize(0, kUnwrittenCell);
      canvas.column = canvas.row = 0;
      at += kClear.size() - 1;
    } else if (byte == '\r') {
      canvas.CarriageReturn();
    } else if (byte == '\n') {
      canvas.LineFeed();
    } else if (byte == '\t') {
      canvas.Tab();
    } else if (!canvas.Put({byte, attribute})) {
      break;
    }
  }
  ReadResult result;
  result.picture = std::move(canvas.picture);
  result.damage = !canvas.damage.empty() ? canvas.damage : split.damage;
  result.picture.sauce = split.sauce;
  result.picture.iceColours = split.sauce && split.sauce->IceColours();
  if (result.picture.height < CharacterRows(split.sauce))
    result.picture.Resize(CharacterRows(split.sauce), kUnwrittenCell);
  return result;
}

std::vector<std::uint8_t> WritePcBoard(const Picture& picture) {
  std::string text;
  // Equal to no attribute, so the first cell written always gets a colour code.
  int attribute = -1;
  const auto colour = [&](std::uint8_t wanted) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text += "@X";
    text += kDigits[wanted >> 4];
    text += kDigits[wanted & 15];
    attribute = wanted;
  };
  // Cells from `end` on are not written; they come back as unwritten because the reader puts
  // nothing there.
  for (int row = 0; row < picture.height; ++row) {
    int end = picture.width;
    while (end > 0 && picture.At(end - 1, row) == kUnwrittenCell) --end;
    for (int column = 0; column < end; ++column) {
      const Cell& cell = picture.At(column, row);
      // Looks at the text, not the cell before, so an '@' that ended a full row above counts too.
      const bool afterAt = !text.empty() && text.back() == '@';
      if (cell.attribute != attribute || (afterAt && (cell.code == 'X' || cell.code == 'x')) ||
          (afterAt && cell.code == 'C' && column + 3 < end &&
           picture.At(column + 1, row).code == 'L' && picture.At(column + 2, row).code == 'S' &&
           picture.At(column + 3, row).code == '@'))
        colour(cell.attribute);
      // The reader would act on these codes instead of showing them, which would move the cells
      // after them, so a blank holds their place.
      text += static_cast<char>(IsControl(cell.code) ? ' ' : cell.code);
    }
    // A full row needs no line end, as the text wraps at the width; CR LF there would add an empty
    // row.
    if (end < picture.width && row + 1 < picture.height) text += "\r\n";
  }
  std::vector<std::uint8_t> file(text.begin(), text.end());
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSaucePcBoardFile;
  sauce.tinfo1 = static_cast<std::uint16_t>(picture.width);
  // Gives the reader the full height, so unwritten rows at the bottom are added back.
  sauce.tinfo2 = static_cast<std::uint16_t>(picture.height);
  sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.flags = static_cast<std::uint8_t>((sauce.flags & ~kSauceIceColours) |
                                          (picture.iceColours ? kSauceIceColours : 0));
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
