// SPDX-License-Identifier: MIT
#include "formats/ansi.h"

#include <algorithm>
#include <array>
#include <string>

namespace formats {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEndOfFile = 26;
// Capping each parameter keeps a long run of digits from overflowing int, both while it is read
// and when it is added to a cursor position.
constexpr int kMaxParameter = 9999;

// ANSI colour numbers run red, green, yellow, blue; the adapter's run blue, green, cyan, red.
constexpr std::array<int, 8> kAnsiToVga = {0, 4, 2, 6, 1, 5, 3, 7};
// The same numbers as the table above, since the mapping only swaps 1 with 4 and 3 with 6 and so
// is its own inverse.
constexpr std::array<int, 8> kVgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

using Pen = AnsiStream::Pen;
using Parameters = std::array<int, kAnsiMaxParameters>;

void EraseDisplay(TextCanvas& c, int mode) {
  if (mode == 2) {  // the whole screen, and the cursor goes home
    c.picture.Resize(0, kUnwrittenCell);
    c.column = c.row = 0;
  } else if (mode == 0) {
    c.Erase(c.row, c.column, c.picture.width);
    if (c.row + 1 < c.picture.height) c.picture.Resize(c.row + 1, kUnwrittenCell);
  } else if (mode == 1) {
    for (int row = 0; row < c.row; ++row) c.Erase(row, 0, c.picture.width);
    c.Erase(c.row, 0, c.column + 1);
  }
}

void EraseLine(TextCanvas& c, int mode) {
  if (mode == 0) c.Erase(c.row, c.column, c.picture.width);
  if (mode == 1) c.Erase(c.row, 0, c.column + 1);
  if (mode == 2) c.Erase(c.row, 0, c.picture.width);
}

void Colours(Pen& pen, const Parameters& p, std::size_t count) {
  if (count == 0) pen = Pen{};
  for (std::size_t i = 0; i < count; ++i) {
    const int v = p[i];
    if (v == 0) {
      pen = Pen{};
    } else if (v == 1) {
      pen.bold = true;
    } else if (v == 5 || v == 6) {
      pen.blink = true;
    } else if (v == 22) {
      pen.bold = false;
    } else if (v == 25) {
      pen.blink = false;
    } else if (v >= 30 && v <= 37) {
      pen.foreground = kAnsiToVga[static_cast<std::size_t>(v - 30)];
    } else if (v == 39) {
      pen.foreground = 7;
    } else if (v >= 40 && v <= 47) {
      pen.background = kAnsiToVga[static_cast<std::size_t>(v - 40)];
    } else if (v == 49) {
      pen.background = 0;
    } else if (v >= 90 && v <= 97) {
      pen.foreground = kAnsiToVga[static_cast<std::size_t>(v - 90)];
      pen.bold = true;
    } else if (v >= 100 && v <= 107) {
      pen.background = kAnsiToVga[static_cast<std::size_t>(v - 100)];
      pen.blink = true;
    } else if ((v == 38 || v == 48) && i + 1 < count) {
      i += p[i + 1] == 5 ? 2 : p[i + 1] == 2 ? 4 : 1;  // 256-colour and RGB forms: skipped
    }
  }
}

void Sequence(AnsiStream& s, std::uint8_t final, const Parameters& p, std::size_t count) {
  TextCanvas& c = s.canvas;
  const int width = c.picture.width;
  const int n = count > 0 && p[0] > 0 ? p[0] : 1;
  switch (final) {
    case 'A':
      c.row = std::max(c.row - n, 0);
      break;
    case 'B':
      c.row = std::min(c.row + n, kMaxRows - 1);
      break;
    case 'C':
      c.column = std::min(c.column + n, width - 1);
      break;
    case 'D':
      c.column = std::max(c.column - n, 0);
      break;
    case 'H':
    case 'f':
      c.row = std::min(n, kMaxRows) - 1;
      c.column = std::min(count > 1 && p[1] > 0 ? p[1] : 1, width) - 1;
      break;
    case 's':
      s.saved = {c.column, c.row};
      break;
    case 'u':
      c.column = s.saved[0];
      c.row = s.saved[1];
      break;
    case 'J':
      EraseDisplay(c, count > 0 ? p[0] : 0);
      break;
    case 'K':
      EraseLine(c, count > 0 ? p[0] : 0);
      break;
    case 'm':
      Colours(s.pen, p, count);
      break;
    default:
      break;
  }
}

}  // namespace

std::uint8_t AnsiStream::Pen::Attribute() const {
  return static_cast<std::uint8_t>(foreground | (bold ? 8 : 0) | background << 4 |
                                   (blink ? 0x80 : 0));
}

AnsiStream StartAnsi(int width) {
  AnsiStream stream;
  stream.canvas = StartCanvas(width);
  return stream;
}

void FeedAnsi(AnsiStream& s, std::uint8_t byte) {
  if (s.ended) return;
  using Reading = AnsiStream::Reading;
  switch (s.reading) {
    case Reading::Escape:
      s.reading = Reading::Text;
      if (byte == '[') {
        s.reading = Reading::Sequence;
        s.parameters = {};
        s.parameter = 0;
        s.anyParameter = false;
        return;
      }
      break;  // a lone Esc is dropped; the byte is text
    case Reading::Sequence:
      if (byte >= 0x20 && byte <= 0x3F) {
        s.anyParameter = true;
        if (byte >= '0' && byte <= '9' && s.parameter < kAnsiMaxParameters) {
          int& value = s.parameters[s.parameter];
          value = std::min(value * 10 + (byte - '0'), kMaxParameter);
        } else if (byte == ';') {
          ++s.parameter;
        }
        return;
      }
      s.reading = Reading::Text;
      if (byte >= 0x40 && byte <= 0x7E)
        Sequence(s, byte, s.parameters,
                 s.anyParameter ? std::min(s.parameter + 1, kAnsiMaxParameters) : 0);
      return;
    case Reading::Text:
      break;
  }
  switch (byte) {
    case kEsc:
      s.reading = Reading::Escape;
      break;
    case '\r':
      s.canvas.CarriageReturn();
      break;
    case '\n':
      s.canvas.LineFeed();
      break;
    case '\t':
      s.canvas.Tab();
      break;
    default:
      // Byte 26 ends the text, and so does a row past the limit.
      s.ended = byte == kEndOfFile || !s.canvas.Put({byte, s.pen.Attribute()});
      break;
  }
}

int CharacterColumns(const std::optional<Sauce>& sauce, int columns, int otherwise) {
  if (columns > 0) return std::min(columns, kMaxColumns);
  if (sauce && sauce->dataType == kSauceCharacter && sauce->tinfo1 > 0)
    return std::min<int>(sauce->tinfo1, kMaxColumns);
  return otherwise;
}

int CharacterRows(const std::optional<Sauce>& sauce) {
  if (!sauce || sauce->dataType != kSauceCharacter) return 0;
  return std::min<int>(sauce->tinfo2, kMaxRows);
}

bool IsAnsiControlCode(std::uint8_t code) {
  return code == 9 || code == 10 || code == 13 || code == kEndOfFile || code == kEsc;
}

ReadResult ReadAnsi(std::span<const std::uint8_t> file, int columns) {
  const SauceSplit split = SplitSauce(file);
  AnsiStream stream = StartAnsi(CharacterColumns(split.sauce, columns, kAnsiDefaultColumns));
  for (const std::uint8_t byte : split.data) {
    FeedAnsi(stream, byte);
    if (stream.ended) break;
  }
  ReadResult result;
  result.picture = std::move(stream.canvas.picture);
  result.damage = !stream.canvas.damage.empty() ? stream.canvas.damage : split.damage;
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  picture.iceColours = split.sauce && split.sauce->IceColours();
  if (picture.height < CharacterRows(split.sauce))
    picture.Resize(CharacterRows(split.sauce), kUnwrittenCell);
  return result;
}

std::vector<std::uint8_t> WriteAnsi(const Picture& picture) {
  std::string text = "\x1b[0m";
  // Mirrors the reader's colours after the text written so far. The reset at the start of the text
  // makes the default Pen true.
  Pen pen;
  const auto change = [&](std::uint8_t attribute) {
    Pen want;
    want.foreground = attribute & 7;
    want.bold = (attribute & 8) != 0;
    want.background = (attribute >> 4) & 7;
    want.blink = (attribute & 0x80) != 0;
    // Returning here also avoids a sequence with no codes, which would be read as a reset.
    if (want.Attribute() == pen.Attribute()) return;
    std::string codes;
    const auto add = [&](int code) {
      if (!codes.empty()) codes += ';';
      codes += std::to_string(code);
    };
    // Bold and blink are switched off by a full reset, so the colours must be sent again. Going
    // from attribute 28 to 20 gives 0;31;44: reset, red, blue.
    if ((pen.bold && !want.bold) || (pen.blink && !want.blink)) {
      add(0);
      pen = Pen{};
    }
    if (want.bold && !pen.bold) add(1);
    if (want.blink && !pen.blink) add(5);
    if (want.foreground != pen.foreground)
      add(30 + kVgaToAnsi[static_cast<std::size_t>(want.foreground)]);
    if (want.background != pen.background)
      add(40 + kVgaToAnsi[static_cast<std::size_t>(want.background)]);
    text += "\x1b[" + codes + "m";
    pen = want;
  };
  for (int row = 0; row < picture.height; ++row) {
    int end = picture.width;
    while (end > 0 && picture.At(end - 1, row) == kUnwrittenCell) --end;
    for (int column = 0; column < end; ++column) {
      const Cell& cell = picture.At(column, row);
      change(cell.attribute);
      text += static_cast<char>(IsAnsiControlCode(cell.code) ? ' ' : cell.code);
    }
    // A full row has already wrapped the reader's cursor, so a CR LF would skip a row. The last
    // row needs none.
    if (end < picture.width && row + 1 < picture.height) text += "\r\n";
  }
  text += "\x1b[0m";
  std::vector<std::uint8_t> file(text.begin(), text.end());
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSauceAnsiFile;
  sauce.tinfo1 = static_cast<std::uint16_t>(picture.width);
  // ReadAnsi uses this as its minimum height, which brings back unwritten rows at the bottom that
  // left no text.
  sauce.tinfo2 = static_cast<std::uint16_t>(picture.height);
  sauce.tinfo3 = sauce.tinfo4 = 0;
  // Only the iCE bit is replaced, following the picture and not the old record; the other flags
  // stay.
  sauce.flags = static_cast<std::uint8_t>((sauce.flags & ~kSauceIceColours) |
                                          (picture.iceColours ? kSauceIceColours : 0));
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
