// SPDX-License-Identifier: MIT
#include "tools/artc/layout_rules.h"

#include <array>
#include <string_view>

namespace {

// Checks decoded screens and the font box against fixed cell positions and returns the mismatches
// as Violations; an empty vector means the image passed. DecodeOverClearedScreen turns a stream
// into cells plus a mask of what it wrote, and the screen checks read both through Cells with
// 1-based columns and rows. RequireBlank and RequireChar append to the caller's list, so a check
// carries on after a mismatch. CheckFontBoxLayout reads its source image directly, because the
// font box is not crunched.
constexpr std::array<std::string_view, 5> kFontNames = {
    "Razorline Prime     [Kv]", "Hollow Circuit      [Kv]", "Sl4bb3d Bl0x        [Rn]",
    "Cr0wn GoTHiKa       [Rn]", "System Font  [Stock ROM]"};

// Reader peek rows 4-7: columns the reader never writes, where frame art may sit.
struct Span {
  // Both ends are inclusive, in 1-based columns: {37, 37} is one cell.
  int first, last;
};
// Row r is at index r - 4, so the first list belongs to row 4 and the last to row 7.
const std::array<std::vector<Span>, 4> kPeekArtCells = {{
    {{3, 8}, {10, 12}, {20, 22}, {37, 37}, {55, 56}, {71, 73}},
    {{3, 11}, {37, 37}, {54, 56}},
    {{5, 11}, {36, 38}, {55, 55}},
    {{37, 37}},
}};

// A view with 1-based coordinates. It keeps a reference, so the screen must outlive it.
class Cells {
 public:
  explicit Cells(const DecodedScreen& s) : s_(s) {}
  std::uint8_t Char(int c, int r) const {
    return s_.image[static_cast<std::size_t>(CellOffset(c, r))];
  }
  std::uint8_t Attr(int c, int r) const {
    return s_.image[static_cast<std::size_t>(CellOffset(c, r) + 1)];
  }
  int Fg(int c, int r) const { return Attr(c, r) & 0x0F; }
  // The mask drops bit 7, so 0x4F and 0xCF both give background 4.
  int Bg(int c, int r) const { return (Attr(c, r) >> 4) & 0x07; }
  bool Written(int c, int r) const {
    // The mask has one entry per cell, not two as the image has bytes: column 1 of row 2 is entry
    // 80.
    return s_.written[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
  }
  // Foreground is ignored because a blank doesn't show it. A cell the stream never wrote passes
  // for background 0, since the cleared screen holds a blank in 0x07 there.
  bool BlankOn(int c, int r, int bg) const { return Char(c, r) == ' ' && Bg(c, r) == bg; }
  // Last written column of a row, 0 for none.
  int Width(int r) const {
    // Scanning from the right finds the end of the row even when there are gaps before it. A width
    // of 80 therefore proves only that column 80 was written.
    for (int c = 80; c >= 1; --c) {
      if (Written(c, r)) return c;
    }
    return 0;
  }

 private:
  const DecodedScreen& s_;
};

std::string Cell(int c, int r) {
  std::string text = "(";
  text += std::to_string(c);
  text += ',';
  text += std::to_string(r);
  text += ')';
  return text;
}

// Stops at the first bad column, so one call adds at most one violation.
void RequireBlank(std::vector<Violation>& out, const Cells& s, int c1, int c2, int r, int bg,
                  const std::string& what) {
  for (int c = c1; c <= c2; ++c) {
    if (!s.BlankOn(c, r, bg)) {
      out.push_back({r, "column " + std::to_string(c) + ": " + what +
                            " must be blank on background " + std::to_string(bg)});
      return;
    }
  }
}

void RequireChar(std::vector<Violation>& out, const Cells& s, int c, int r, char ch,
                 const std::string& what) {
  if (s.Char(c, r) != static_cast<std::uint8_t>(ch)) {
    out.push_back({r, "column " + std::to_string(c) + ": " + what + " needs '" +
                          std::string(1, ch) + "' at " + Cell(c, r)});
  }
}

// The row must be 4 to 7, as it indexes kPeekArtCells without a check.
bool IsArtCell(int c, int r) {
  for (const Span& span : kPeekArtCells[static_cast<std::size_t>(r - 4)]) {
    if (c >= span.first && c <= span.last) return true;
  }
  return false;
}

}  // namespace

// Filling the screen first gives unwritten cells a defined look, which the checks rely on. The
// length is passed on in 16 bits, so a stream has to stay below 65536 bytes.
DecodedScreen DecodeOverClearedScreen(const std::vector<std::uint8_t>& stream) {
  DecodedScreen s{};
  for (std::size_t i = 0; i < s.image.size(); i += 2) {
    s.image[i] = ' ';
    s.image[i + 1] = 0x07;
  }
  DecodeCrunchedImage(stream.data(), static_cast<std::uint16_t>(stream.size()), s.image,
                      &s.written);
  return s;
}

std::vector<Violation> CheckMainMenuLayout(const DecodedScreen& screen) {
  const Cells s(screen);
  std::vector<Violation> out;
  for (int r = 1; r <= 24; ++r) {
    // A row written up to column 78 leaves 2 and passes; a full row leaves 0 and an empty one 80,
    // and both are reported.
    const int unwritten = 80 - s.Width(r);
    if (unwritten < 1 || unwritten > 3) {
      out.push_back({r, "the row leaves " + std::to_string(unwritten) +
                            " columns at its end unwritten; the main menu leaves 1 to 3"});
    }
  }
  if (s.Width(25) != 0) out.push_back({25, "the main menu writes nothing in row 25"});
  for (int r = 4; r <= 9; ++r) RequireBlank(out, s, 29, 50, r, 0, "the list window");
  return out;
}

std::vector<Violation> CheckReaderFrameLayout(const DecodedScreen& screen) {
  const Cells s(screen);
  std::vector<Violation> out;
  for (int r = 1; r <= 25; ++r) {
    if (s.Width(r) != 80) {
      out.push_back({r, "the reader frame covers every cell; it stops at column " +
                            std::to_string(s.Width(r))});
      // A row that ends early is reported once; going on would report its missing cells one by one
      // as well.
      continue;
    }
    // Width 80 doesn't rule out gaps further left, so the mask is checked cell by cell here.
    for (int c = 1; c <= 80; ++c) {
      if (!s.Written(c, r)) out.push_back({r, "column " + std::to_string(c) + ": not written"});
    }
  }
  for (int r = 8; r <= 21; ++r) RequireBlank(out, s, 3, 78, r, 0, "the text window");
  for (int r = 4; r <= 7; ++r) {
    for (int c = 3; c <= 78; ++c) {
      if (!IsArtCell(c, r) && !s.BlankOn(c, r, 0)) {
        out.push_back(
            {r, "column " + std::to_string(c) +
                    ": a peek-row cell outside the art cells must be blank on background 0"});
        // One violation per row is enough to point at the source line.
        break;
      }
    }
  }
  for (int c : {5, 10}) {
    RequireChar(out, s, c, 3, '*', "a marker");
    // Character and colour are tested apart, so a marker wrong in both gives two violations.
    if (s.Fg(c, 3) != 4 || s.Bg(c, 3) != 0)
      out.push_back({3, "column " + std::to_string(c) + ": a marker is colour 4 on 0"});
  }
  struct Field {
    int row, first, last;
    const char* name;
  };
  // Each field is blank on background 4, and its label's colon sits two columns before it: the
  // date field starts at 66, so its colon is at 64.
  for (const Field& f : {Field{2, 66, 78, "the date field"}, Field{23, 12, 43, "the author field"},
                         Field{24, 11, 43, "the title field"}}) {
    RequireBlank(out, s, f.first, f.last, f.row, 4, f.name);
    RequireChar(out, s, f.first - 2, f.row, ':', std::string("the label of ") + f.name);
  }
  // The gauge in row 24, left to right: a brace, 13 bar cells, a brace, then three cells for the
  // number right before the percent sign.
  RequireChar(out, s, 58, 24, '{', "the gauge");
  RequireBlank(out, s, 59, 71, 24, 0, "the gauge bar");
  RequireChar(out, s, 72, 24, '}', "the gauge");
  RequireBlank(out, s, 75, 77, 24, 0, "the gauge percentage");
  RequireChar(out, s, 78, 24, '%', "the gauge");
  return out;
}

std::vector<Violation> CheckEndScreenLayout(const DecodedScreen& screen) {
  const Cells s(screen);
  std::vector<Violation> out;
  for (int r = 21; r <= 22; ++r) {
    RequireBlank(out, s, 44, 47, r, 0, "the left logo");
    RequireBlank(out, s, 64, 67, r, 0, "the right logo");
  }
  RequireBlank(out, s, 49, 62, 21, 0, "the prompt");
  int trimmedRows = 0;
  // Each comparison adds 0 or 1. The limit of 13 below is the smallest majority of 25 rows.
  for (int r = 1; r <= 25; ++r) trimmedRows += s.Width(r) < 80;
  if (trimmedRows < 13) {
    out.push_back({0, "the end screen leaves the right-hand ends of most rows unwritten; only " +
                          std::to_string(trimmedRows) + " rows end early"});
  }
  int bottomCells = 0;
  for (int r = 23; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) bottomCells += s.Written(c, r);
  }
  // Three rows hold 240 cells; exactly half of them written still passes.
  if (bottomCells > 120) {
    out.push_back({23, "the end screen leaves most of rows 23 to 25 unwritten; it writes " +
                           std::to_string(bottomCells) + " of their 240 cells"});
  }
  return out;
}

std::vector<Violation> CheckHelpLayout(const DecodedScreen& screen) {
  const Cells s(screen);
  std::vector<Violation> out;
  for (int r = 1; r <= 25; ++r) {
    if (s.Written(80, r)) out.push_back({r, "column 80: the help page never writes column 80"});
  }
  // Every key of the magazine, documented in this reading order (a pair may share a row).
  struct Key {
    std::string_view shown;  // as the page writes it: Up and Down are the arrow glyphs
    std::string_view name;
  };
  constexpr std::array<Key, 8> keys = {{{"\x18", "Up"},
                                        {"\x19", "Down"},
                                        {"PgUp", "PgUp"},
                                        {"PgDn", "PgDn"},
                                        {"Enter", "Enter"},
                                        {"Esc", "Esc"},
                                        {"F1", "F1"},
                                        {"Alt+F", "Alt+F"}}};
  std::string page;
  for (int r = 1; r <= 25; ++r) {
    // Rows are joined without a separator. Unwritten cells read as blanks, so an unwritten column
    // 80 keeps the end of one row from forming a name with the start of the next.
    for (int c = 1; c <= 80; ++c) page += static_cast<char>(s.Char(c, r));
  }
  // The search for each key starts after the previous match, which enforces the order: an "Esc"
  // that comes only before "Enter" isn't found.
  std::size_t from = 0;
  for (const Key& key : keys) {
    const std::size_t at = page.find(key.shown, from);
    if (at == std::string::npos) {
      out.push_back(
          {0, "the help page documents " + std::string(key.name) + " after the keys before it"});
      // Without this match there is no position to search the later keys from.
      return out;
    }
    from = at + key.shown.size();
  }
  return out;
}

std::vector<Violation> CheckFontBoxLayout(const formats::KvsImage& box) {
  std::vector<Violation> out;
  for (int r = 1; r <= box.height; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Columns 11 to 65 are left to the box itself.
      const bool margin = c <= 10 || c >= 66;
      if (margin && box.Char(c, r) != '`') {
        out.push_back({r, "column " + std::to_string(c) +
                              ": columns 1-10 and 66-80 of the font box are transparent ('`')"});
        break;
      }
    }
  }
  for (int n = 1; n <= 5; ++n) {
    // Font n is named in row n + 9, rows 10 to 14, so the box must have at least 14 rows.
    const int r = n + 9;
    std::string name;
    bool colours = true;
    // These 24 columns match the 24 characters of each entry in kFontNames, inner padding
    // included. The blanks must be in attribute 0x07 too.
    for (int c = 27; c <= 50; ++c) {
      name += static_cast<char>(box.Char(c, r));
      colours = colours && box.Attr(c, r) == 0x07;
    }
    if (name != kFontNames[static_cast<std::size_t>(n - 1)]) {
      out.push_back({r, "columns 27-50 hold the name of font " + std::to_string(n) + ", \"" +
                            std::string(kFontNames[static_cast<std::size_t>(n - 1)]) + "\""});
    }
    if (!colours)
      out.push_back({r, "the name of font " + std::to_string(n) + " is colour 7 on background 0"});
  }
  return out;
}

// Stops at the first differing cell of a row. The source must have 25 rows.
std::vector<Violation> CheckDecodesLikeSource(const DecodedScreen& screen,
                                              const formats::KvsImage& source, bool trimmedTails) {
  const Cells s(screen);
  std::vector<Violation> out;
  for (int r = 1; r <= 25; ++r) {
    const int width = source.rowWidths[static_cast<std::size_t>(r - 1)];
    for (int c = 1; c <= 80; ++c) {
      const bool wanted = c <= width;
      const std::uint8_t ch = source.Char(c, r);
      const std::uint8_t attr = source.Attr(c, r);
      const bool blank = ch == ' ';
      bool ok;
      if (!s.Written(c, r)) {
        // An unwritten cell is right beyond the source's row width. Inside it, only a blank on
        // background 0 may be left out, and only with trimmedTails, because the cleared screen
        // already looks the same there.
        ok = !wanted || (trimmedTails && blank && (attr & 0x70) == 0);
      } else {
        // A cell written beyond the source's width fails whatever it holds. Blanks compare by
        // background alone: 0x1E and 0x17 match for a blank, but not for a letter.
        ok = wanted && s.Char(c, r) == ch &&
             (blank ? (s.Attr(c, r) & 0x70) == (attr & 0x70) : s.Attr(c, r) == attr);
      }
      if (!ok) {
        out.push_back({r, "column " + std::to_string(c) +
                              ": the encoded stream does not reproduce this cell"});
        break;
      }
    }
  }
  return out;
}
