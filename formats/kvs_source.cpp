// SPDX-License-Identifier: MIT
#include "formats/kvs_source.h"

#include <cstdio>
#include <string_view>

#include "platform/cp437.h"

namespace formats {

namespace {

// Parses .kvs text into a KvsImage, or throws KvsError at the first fault found. ParseKvs splits
// the text into lines and moves one shared cursor through them: comments, header, then the chars,
// fg and bg layers in that order. The helpers that accept a line step the cursor past it, and
// those that refuse it throw while the cursor still points at it, so the message has the right
// number. Only when all three layers have been read are their cells checked and packed together.
constexpr int kWidth = 80;

bool IsReserved(std::uint8_t code) {
  return code == 198 || code == 199 || (code >= 211 && code <= 218);
}

// The cursor over the source. `next` counts from 0 and Number() from 1, so at the end of the text
// Number() is one past the last line.
struct Lines {
  std::vector<std::string> text;
  std::size_t next = 0;
  bool AtEnd() const { return next >= text.size(); }
  int Number() const { return static_cast<int>(next) + 1; }  // of the line at `next`
};

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::string current;
  for (char ch : text) {
    if (ch == '\n') {
      // Takes off one CR before the LF; a CR elsewhere stays and is refused later as a character
      // of the line.
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.text.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  // A last line without LF still counts, while an LF at the end starts no extra line: "a\nb" is
  // two lines, "a\n" one.
  if (!current.empty()) lines.text.push_back(current);
  return lines;
}

[[noreturn]] void Fail(const std::string& path, int line, const std::string& message) {
  throw KvsError(path + ":" + std::to_string(line) + ": " + message);
}

// A fault in one cell: "file:line:column: message", the column counted in characters.
[[noreturn]] void FailAt(const std::string& path, int line, int column,
                         const std::string& message) {
  throw KvsError(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
}

// Moves the cursor to the next line that is neither a comment nor blank, or to the end. A '#'
// counts only as the very first character; blank lines may hold blanks and tabs.
void SkipComments(const std::string& path, Lines& lines, bool allowed) {
  while (!lines.AtEnd()) {
    const std::string& l = lines.text[lines.next];
    const bool comment = !l.empty() && l[0] == '#';
    const bool empty = l.find_first_not_of(" \t") == std::string::npos;
    if (!comment && !empty) return;
    if (!allowed && comment) Fail(path, lines.Number(), "comments are allowed only between layers");
    ++lines.next;
  }
}

void ExpectLine(const std::string& path, Lines& lines, std::string_view expected) {
  if (lines.AtEnd())
    Fail(path, lines.Number(),
         "expected \"" + std::string(expected) + "\", found the end of the file");
  // The whole line must match, so "chars: " with a blank at its end is refused.
  if (lines.text[lines.next] != expected) {
    Fail(path, lines.Number(),
         "expected \"" + std::string(expected) + "\", found \"" + lines.text[lines.next] + "\"");
  }
  ++lines.next;
}

std::string Hex(char32_t cp) {
  // Room enough for any value: "U+", at most 8 hex digits and the closing zero make 11.
  char text[16];
  std::snprintf(text, sizeof text, "U+%X", static_cast<unsigned>(cp));
  return text;
}

// A character for a message: itself in quotes, and its code point when it is not ASCII.
std::string Quoted(char32_t cp) {
  // Control characters are shown by code point alone, as printing them could upset the terminal or
  // the message line.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return Hex(cp);
  std::string text = "'";
  AppendUtf8(text, cp);
  return text + "'" + (cp < 0x80 ? "" : " (" + Hex(cp) + ")");
}

// Why a character of the chars layer is refused, and what to write instead.
std::string NotInTheCodePage(char32_t cp) {
  if (cp == 0xFFFD)
    return "invalid UTF-8: a source is UTF-8 text, its characters as code page 437 shows them";
  // Reached for a CR that SplitLines left in place, one not directly before an LF.
  if (cp == '\r') return "a carriage return inside the line; lines end with LF or CR LF";
  if (cp == '\t') return "a tab; write the blanks it stands for";
  const std::string_view standIn = PlainStandIn(cp);
  const char quote = standIn.find('"') == std::string_view::npos ? '"' : '\'';
  return Quoted(cp) + " is not a code page 437 character" +
         (standIn.empty() ? "" : "; write " + (quote + std::string(standIn) + quote) + " instead");
}

// One layer line: exactly 80 cells then '|'. Returns the code points. `row` lines of the
// layer's `height` are read already.
std::u32string ReadLayerLine(const std::string& path, Lines& lines, const char* layer, int row,
                             int height) {
  // Meeting the next layer's name means rows are missing, which says more than a complaint about
  // '|'. Comments are not skipped here, because a row of the chars layer may itself start with
  // '#'.
  if (lines.AtEnd() || lines.text[lines.next] == "fg:" || lines.text[lines.next] == "bg:")
    Fail(path, lines.Number(),
         std::string("the ") + layer + " layer ends early, after " + std::to_string(row) + " of " +
             std::to_string(height) + " rows");
  const std::string& l = lines.text[lines.next];
  std::u32string cells;
  std::size_t pos = 0;
  while (pos < l.size()) cells += NextUtf8(l, pos);
  // Counted in code points, not bytes: 80 cells and the bar make 81. Only the last '|' closes the
  // line, so the cells before it may hold that character too.
  if (cells.size() == kWidth + 1 && cells.back() == U'|') {
    cells.pop_back();
  } else if (!cells.empty() && cells.back() == U'|') {
    Fail(path, lines.Number(),
         std::string(layer) + " line has " + std::to_string(cells.size() - 1) +
             " cells before its closing '|', needs 80");
  } else {
    Fail(path, lines.Number(), std::string(layer) + " line needs '|' right after its 80th cell");
  }
  ++lines.next;
  return cells;
}

// Gives 0-15 for a hex digit of either case, -1 for the '.' of an unwritten cell and -2 for
// anything else. Callers must deal with both negative values before using the result as colour
// bits.
int Digit(char32_t ch) {
  if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
  if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A' + 10);
  if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a' + 10);
  if (ch == '.') return -1;
  return -2;
}

// The H of "kvs 80xH", or 0 when it is not a plain positive number.
int HeightOfHeader(const std::string& line) {
  const std::string prefix = "kvs 80x";
  if (line.rfind(prefix, 0) != 0) return 0;
  const std::string digits = line.substr(prefix.size());
  // At most 5 digits keep std::stoi within int. The limit kKvsMaxHeight is tested by the caller,
  // so 99999 passes here and is refused there.
  if (digits.empty() || digits.size() > 5 || digits[0] == '0' ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(digits);
}

}  // namespace

std::string KvsImage::Where(int row) const {
  // Any row outside the image gives the path alone, not just row 0.
  if (row < 1 || row > static_cast<int>(rowLines.size())) return path + ": ";
  return path + ":" + std::to_string(rowLines[static_cast<std::size_t>(row - 1)]) + ": ";
}

// The text must hold the parts in a fixed order, with comments and blank lines allowed between
// them but not inside a layer.
KvsImage ParseKvs(const std::string& path, const std::string& text, const KvsRules& rules) {
  Lines lines = SplitLines(text);
  KvsImage image;
  image.path = path;
  // SkipComments would drop these lines; here their text is kept, as the comments before the
  // header carry the picture's title and other fields.
  for (; !lines.AtEnd(); ++lines.next) {
    const std::string& l = lines.text[lines.next];
    if (!l.empty() && l[0] == '#') {
      image.comments.push_back(l.substr(1));
    } else if (l.find_first_not_of(" \t") != std::string::npos) {
      break;
    }
  }
  const std::string header =
      rules.height > 0 ? "kvs 80x" + std::to_string(rules.height) : std::string("kvs 80xH");
  if (lines.AtEnd() || lines.text[lines.next].rfind("kvs ", 0) != 0) {
    Fail(path, lines.Number(), "expected the header \"" + header + "\"");
  }
  image.height = rules.height > 0 ? rules.height : HeightOfHeader(lines.text[lines.next]);
  // The header is built again from the height and compared as a whole, so extra text or blanks
  // after the number are refused.
  if (lines.text[lines.next] != "kvs 80x" + std::to_string(image.height) ||
      image.height > kKvsMaxHeight) {
    Fail(path, lines.Number(),
         "header \"" + lines.text[lines.next] + "\", this file must be \"" + header + "\"" +
             (rules.height > 0 ? "" : " with H from 1 to " + std::to_string(kKvsMaxHeight)));
  }
  ++lines.next;
  const std::size_t cellCount = static_cast<std::size_t>(kWidth * image.height);
  // Two bytes a cell, all 0. Unwritten cells are skipped below and keep these zeros.
  image.cells.assign(cellCount * 2, 0);
  // Each row counts as fully written until its first '.' lowers the entry.
  image.rowWidths.assign(static_cast<std::size_t>(image.height), kWidth);

  SkipComments(path, lines, true);
  ExpectLine(path, lines, "chars:");
  std::vector<std::u32string> chars, fg, bg;
  std::vector<int> fgLines, bgLines;
  for (int r = 0; r < image.height; ++r) {
    // Noted before the row is read, because ReadLayerLine moves the cursor on. The same holds for
    // the fg and bg lines.
    image.rowLines.push_back(lines.Number());
    chars.push_back(ReadLayerLine(path, lines, "chars", r, image.height));
  }
  SkipComments(path, lines, true);
  ExpectLine(path, lines, "fg:");
  for (int r = 0; r < image.height; ++r) {
    fgLines.push_back(lines.Number());
    fg.push_back(ReadLayerLine(path, lines, "fg", r, image.height));
  }
  SkipComments(path, lines, true);
  ExpectLine(path, lines, "bg:");
  for (int r = 0; r < image.height; ++r) {
    bgLines.push_back(lines.Number());
    bg.push_back(ReadLayerLine(path, lines, "bg", r, image.height));
  }
  SkipComments(path, lines, true);
  if (!lines.AtEnd()) Fail(path, lines.Number(), "unexpected text after the bg layer");

  // Cell faults can be reported only now, so a missing row or a bad line in any layer is reported
  // before a wrong character in the first row.
  for (int r = 0; r < image.height; ++r) {
    const auto ur = static_cast<std::size_t>(r);
    bool unwritten = false;
    for (int c = 0; c < kWidth; ++c) {
      const auto uc = static_cast<std::size_t>(c);
      const int column = c + 1;
      const char32_t cp = chars[ur][uc];
      const auto code = UnicodeToCp437(cp);
      if (!code) FailAt(path, image.rowLines[ur], column, NotInTheCodePage(cp));
      if (IsReserved(*code) && !rules.allowReserved) {
        FailAt(path, image.rowLines[ur], column,
               "character code " + std::to_string(*code) +
                   " is reserved for glyphs the program programs itself");
      }
      const int f = Digit(fg[ur][uc]);
      const int b = Digit(bg[ur][uc]);
      if (f == -2)
        FailAt(path, fgLines[ur], column,
               "foreground must be a colour digit 0-9 or A-F, not " + Quoted(fg[ur][uc]));
      if (b == -2)
        FailAt(path, bgLines[ur], column,
               "background must be a colour digit 0-9 or A-F, not " + Quoted(bg[ur][uc]));
      // The -2 values have thrown by now, so a negative `f` or `b` can only mean '.'.
      const bool dotted = f == -1 || b == -1;
      if (dotted) {
        if (!rules.allowUnwritten)
          FailAt(path, f == -1 ? fgLines[ur] : bgLines[ur], column,
                 "'.' cells exist only in crunched screens");
        // With one '.' and one digit, the message points at the layer that has the digit, where
        // the '.' is missing.
        if (f != b)
          FailAt(path, f == -1 ? bgLines[ur] : fgLines[ur], column,
                 "an unwritten cell needs '.' in both fg and bg");
        if (*code != ' ')
          FailAt(path, image.rowLines[ur], column, "an unwritten cell must hold a space");
        // The first '.' sets the width: after 70 written cells `c` is 70. Later ones in the row
        // leave it alone.
        if (!unwritten) image.rowWidths[ur] = c;
        unwritten = true;
        continue;
      }
      // A written cell after a '.' would make rowWidths wrong, since it holds just one end for
      // each row.
      if (unwritten) FailAt(path, fgLines[ur], column, "unwritten '.' cells may only end a row");
      const std::size_t at = (ur * kWidth + uc) * 2;
      image.cells[at] = *code;
      // Background digits 8-F set attribute bit 7: foreground E on background 9 gives 0x0E, 0x10
      // and 0x80, together 0x9E.
      image.cells[at + 1] = static_cast<std::uint8_t>(f | ((b & 7) << 4) | (b >= 8 ? 0x80 : 0));
    }
  }
  return image;
}

}  // namespace formats
