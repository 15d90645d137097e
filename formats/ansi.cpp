// SPDX-License-Identifier: MIT
#include "formats/ansi.h"

#include <algorithm>
#include <array>
#include <string>

namespace formats {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEndOfFile = 26;
constexpr std::size_t kMaxParameters = 16;
constexpr int kMaxParameter = 9999;

// ANSI colour numbers run red, green, yellow, blue; the adapter's run blue, green, cyan, red.
constexpr std::array<int, 8> kAnsiToVga = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 8> kVgaToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
  int foreground = 7;  // 0-7
  int background = 0;  // 0-7
  bool bold = false;
  bool blink = false;
  std::uint8_t Attribute() const {
    return static_cast<std::uint8_t>(foreground | (bold ? 8 : 0) | background << 4 |
                                     (blink ? 0x80 : 0));
  }
};

class AnsiCanvas {
 public:
  AnsiCanvas(Picture& picture, std::string& damage) : picture_(picture), damage_(damage) {}

  // False once the text needs more rows than a picture may have.
  bool Put(std::uint8_t code) {
    if (!Reach(y_)) return false;
    picture_.At(x_, y_) = {code, pen_.Attribute()};
    if (++x_ >= picture_.width) {
      x_ = 0;
      ++y_;
    }
    return true;
  }

  void Control(std::uint8_t code) {
    if (code == '\r') {
      x_ = 0;
    } else if (code == '\n') {
      x_ = 0;
      y_ = std::min(y_ + 1, kMaxRows);
    } else if (code == '\t') {
      x_ = std::min((x_ / 8 + 1) * 8, picture_.width - 1);
    }
  }

  void Sequence(std::uint8_t final, const std::array<int, kMaxParameters>& p, std::size_t count) {
    const int n = count > 0 && p[0] > 0 ? p[0] : 1;
    switch (final) {
      case 'A':
        y_ = std::max(y_ - n, 0);
        break;
      case 'B':
        y_ = std::min(y_ + n, kMaxRows - 1);
        break;
      case 'C':
        x_ = std::min(x_ + n, picture_.width - 1);
        break;
      case 'D':
        x_ = std::max(x_ - n, 0);
        break;
      case 'H':
      case 'f':
        y_ = std::min(n, kMaxRows) - 1;
        x_ = std::min(count > 1 && p[1] > 0 ? p[1] : 1, picture_.width) - 1;
        break;
      case 's':
        saved_ = {x_, y_};
        break;
      case 'u':
        x_ = saved_[0];
        y_ = saved_[1];
        break;
      case 'J':
        EraseDisplay(count > 0 ? p[0] : 0);
        break;
      case 'K':
        EraseLine(count > 0 ? p[0] : 0);
        break;
      case 'm':
        Colours(p, count);
        break;
      default:
        break;
    }
  }

 private:
  // Makes row `row` exist; false past the row limit.
  bool Reach(int row) {
    if (row >= kMaxRows) {
      damage_ = "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
      return false;
    }
    if (row >= picture_.height) picture_.Resize(row + 1, kUnwrittenCell);
    return true;
  }

  void Erase(int row, int from, int to) {  // columns [from, to)
    if (row >= picture_.height) return;
    for (int x = from; x < to; ++x) picture_.At(x, row) = kUnwrittenCell;
  }

  void EraseDisplay(int mode) {
    if (mode == 2) {  // the whole screen, and the cursor goes home
      picture_.Resize(0, kUnwrittenCell);
      x_ = y_ = 0;
    } else if (mode == 0) {
      Erase(y_, x_, picture_.width);
      if (y_ + 1 < picture_.height) picture_.Resize(y_ + 1, kUnwrittenCell);
    } else if (mode == 1) {
      for (int row = 0; row < y_; ++row) Erase(row, 0, picture_.width);
      Erase(y_, 0, std::min(x_ + 1, picture_.width));
    }
  }

  void EraseLine(int mode) {
    if (mode == 0) Erase(y_, x_, picture_.width);
    if (mode == 1) Erase(y_, 0, std::min(x_ + 1, picture_.width));
    if (mode == 2) Erase(y_, 0, picture_.width);
  }

  void Colours(const std::array<int, kMaxParameters>& p, std::size_t count) {
    if (count == 0) pen_ = Pen{};
    for (std::size_t i = 0; i < count; ++i) {
      const int v = p[i];
      if (v == 0) {
        pen_ = Pen{};
      } else if (v == 1) {
        pen_.bold = true;
      } else if (v == 5 || v == 6) {
        pen_.blink = true;
      } else if (v == 22) {
        pen_.bold = false;
      } else if (v == 25) {
        pen_.blink = false;
      } else if (v >= 30 && v <= 37) {
        pen_.foreground = kAnsiToVga[static_cast<std::size_t>(v - 30)];
      } else if (v == 39) {
        pen_.foreground = 7;
      } else if (v >= 40 && v <= 47) {
        pen_.background = kAnsiToVga[static_cast<std::size_t>(v - 40)];
      } else if (v == 49) {
        pen_.background = 0;
      } else if (v >= 90 && v <= 97) {
        pen_.foreground = kAnsiToVga[static_cast<std::size_t>(v - 90)];
        pen_.bold = true;
      } else if (v >= 100 && v <= 107) {
        pen_.background = kAnsiToVga[static_cast<std::size_t>(v - 100)];
        pen_.blink = true;
      } else if ((v == 38 || v == 48) && i + 1 < count) {
        i += p[i + 1] == 5 ? 2 : p[i + 1] == 2 ? 4 : 1;  // 256-colour and RGB forms: skipped
      }
    }
  }

  Picture& picture_;
  std::string& damage_;
  Pen pen_;
  int x_ = 0;
  int y_ = 0;
  std::array<int, 2> saved_{};
};

}  // namespace

bool IsAnsiControlCode(std::uint8_t code) {
  return code == 9 || code == 10 || code == 13 || code == kEndOfFile || code == kEsc;
}

ReadResult ReadAnsi(std::span<const std::uint8_t> file, int columns) {
  ReadResult result;
  const SauceSplit split = SplitSauce(file);
  result.damage = split.damage;
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  picture.width = kAnsiDefaultColumns;
  int minimumRows = 0;
  if (split.sauce && split.sauce->dataType == kSauceCharacter) {
    if (split.sauce->tinfo1 > 0) picture.width = std::min<int>(split.sauce->tinfo1, kMaxColumns);
    minimumRows = std::min<int>(split.sauce->tinfo2, kMaxRows);
  }
  if (columns > 0) picture.width = std::min(columns, kMaxColumns);
  picture.iceColours = split.sauce && split.sauce->IceColours();
  picture.height = 0;

  AnsiCanvas canvas(picture, result.damage);
  const std::span<const std::uint8_t> text = split.data;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::uint8_t byte = text[at++];
    if (byte == kEndOfFile) break;
    if (byte == kEsc) {
      if (at >= text.size() || text[at] != '[') continue;
      ++at;
      std::array<int, kMaxParameters> parameters{};
      std::size_t last = 0;  // index of the parameter being read
      bool any = false;
      while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x3F) {
        const std::uint8_t c = text[at++];
        any = true;
        if (c >= '0' && c <= '9' && last < kMaxParameters) {
          parameters[last] = std::min(parameters[last] * 10 + (c - '0'), kMaxParameter);
        } else if (c == ';') {
          ++last;
        }
      }
      const std::size_t count = any ? std::min(last + 1, kMaxParameters) : 0;
      if (at >= text.size()) break;
      const std::uint8_t final = text[at++];
      if (final >= 0x40 && final <= 0x7E) canvas.Sequence(final, parameters, count);
      continue;
    }
    if (byte == '\r' || byte == '\n' || byte == '\t') {
      canvas.Control(byte);
      continue;
    }
    if (!canvas.Put(byte)) break;
  }
  if (picture.height < minimumRows) picture.Resize(minimumRows, kUnwrittenCell);
  return result;
}

std::vector<std::uint8_t> WriteAnsi(const Picture& picture) {
  std::string text = "\x1b[0m";
  Pen pen;
  const auto change = [&](std::uint8_t attribute) {
    Pen want;
    want.foreground = attribute & 7;
    want.bold = (attribute & 8) != 0;
    want.background = (attribute >> 4) & 7;
    want.blink = (attribute & 0x80) != 0;
    if (want.Attribute() == pen.Attribute()) return;
    std::string codes;
    const auto add = [&](int code) {
      if (!codes.empty()) codes += ';';
      codes += std::to_string(code);
    };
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
    if (end < picture.width && row + 1 < picture.height) text += "\r\n";
  }
  text += "\x1b[0m";
  std::vector<std::uint8_t> file(text.begin(), text.end());
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSauceAnsiFile;
  sauce.tinfo1 = static_cast<std::uint16_t>(picture.width);
  sauce.tinfo2 = static_cast<std::uint16_t>(picture.height);
  sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.flags = static_cast<std::uint8_t>((sauce.flags & ~kSauceIceColours) |
                                          (picture.iceColours ? kSauceIceColours : 0));
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
