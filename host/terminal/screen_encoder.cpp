// SPDX-License-Identifier: MIT
#include "host/terminal/screen_encoder.h"

#include <charconv>

#include "platform/cp437.h"

namespace terminal {

namespace {

void AppendNumber(std::string& out, int n) {
  // Room for the longest int, -2147483648, at 11 characters. to_chars writes no terminating zero,
  // so result.ptr marks the end.
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

// Serves only to compare the lengths of cursor moves; the numbers sent come from AppendNumber.
int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// ESC [ n <final>, with n left out when it is 1.
void AppendMove(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}
int MoveLength(int n) { return 3 + (n != 1 ? Digits(n) : 0); }

int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace

void ScreenEncoder::SetOrigin(int row, int column) {
  originRow_ = row;
  originColumn_ = column;
  Forget();
}

void ScreenEncoder::Forget() {
  // The unknown background matches no key, so the next Encode sends every cell of its picture.
  // Glyph 0 also keeps MoveTo from writing such a cell again as a shortcut.
  for (Shown& s : shown_) s = {0, kUnknown, kUnknown};
  row_ = column_ = -1;
  fg_ = bg_ = kUnknown;
  cursorState_ = -1;
  cursorShape_ = -1;
}

// Cells are compared by these keys, not by RGB: two colours that the terminal would show as the
// same palette entry get the same key, and a change between them sends nothing. kAnyColour passes
// through in each mode, as SetColours has to recognise it.
std::uint32_t ScreenEncoder::Key(std::uint32_t rgb, bool foreground) const {
  if (rgb == kAnyColour) return rgb;
  switch (mode_) {
    case ColourMode::TrueColour:
      return rgb;
    case ColourMode::Palette256:
      return Nearest256(rgb);
    case ColourMode::Standard16:
      return NearestStandard(rgb, true);
    case ColourMode::Standard16DarkBackgrounds:
      return NearestStandard(rgb, foreground);
  }
  return rgb;
}

void ScreenEncoder::AppendColour(bool foreground, std::uint32_t key, std::string& out) const {
  if (mode_ == ColourMode::Standard16 || mode_ == ColourMode::Standard16DarkBackgrounds) {
    // SGR 30-37 and 90-97, 40-47 and 100-107.
    const int base = key < 8 ? (foreground ? 30 : 40) : (foreground ? 90 - 8 : 100 - 8);
    // The bases for keys from 8 up have the 8 already taken off: key 9 as foreground is 82 + 9 =
    // 91, as background 92 + 9 = 101, while key 3 as foreground is 33.
    AppendNumber(out, base + static_cast<int>(key));
    return;
  }
  out += foreground ? "38;" : "48;";
  if (mode_ == ColourMode::Palette256) {
    out += "5;";
    AppendNumber(out, static_cast<int>(key));
    return;
  }
  out += "2;";
  AppendNumber(out, static_cast<int>(key >> 16));
  out += ';';
  AppendNumber(out, static_cast<int>((key >> 8) & 255));
  out += ';';
  AppendNumber(out, static_cast<int>(key & 255));
}

void ScreenEncoder::SetColours(std::uint32_t fg, std::uint32_t bg, std::string& out) {
  // A cell that takes any foreground leaves the one in force alone, and fg_ keeps its value, so
  // the next cell in that colour needs no new sequence.
  const bool setFg = fg != kAnyColour && fg != fg_;
  const bool setBg = bg != bg_;
  if (!setFg && !setBg) return;
  out += "\x1b[";
  if (setFg) AppendColour(true, fg, out);
  if (setFg && setBg) out += ';';
  if (setBg) AppendColour(false, bg, out);
  out += 'm';
  if (setFg) fg_ = fg;
  bg_ = bg;
}

// Takes the way with the fewest bytes among those it weighs. To row 5, column 41 of the terminal
// an absolute position takes 7 bytes; 3 cells forward takes 4; writing those 3 cells again takes 3
// if they are ASCII. The absolute position is the fallback that works from an unknown place.
void ScreenEncoder::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  const int absRow = originRow_ + row + 1, absColumn = originColumn_ + column + 1;
  // Cursor position: ESC [ row ; column H, the column left out when it is the first.
  int best = 3 + Digits(absRow) + (absColumn != 1 ? 1 + Digits(absColumn) : 0);
  enum { Position, Forward, Rewrite, Back, Down } how = Position;
  if (row == row_ && column > column_) {
    const int gap = column - column_;
    if (MoveLength(gap) < best) {
      best = MoveLength(gap);
      how = Forward;
    }
    // Writing the cells in between again is shorter still when they are in the colours in force.
    int bytes = 0;
    bool fits = true;
    for (int c = column_; c < column && fits; ++c) {
      const Shown& s = shown_[static_cast<std::size_t>(row * kColumns + c)];
      // shown_ is already up to date for the cells skipped, as Encode goes from left to right. A
      // blank with any foreground needs only its background to match.
      fits = s.bg == bg_ && (s.fg == kAnyColour || s.fg == fg_) && s.glyph != 0;
      bytes += Utf8Length(s.glyph);
    }
    if (fits && bytes < best) how = Rewrite;
  } else if (row == row_ && column < column_ && MoveLength(column_ - column) < best) {
    how = Back;
  } else if (row == row_ + 1 && column == column_ && column_ >= 0) {
    how = Down;  // a line feed (raw output: no carriage return with it)
  }
  switch (how) {
    case Position:
      out += "\x1b[";
      AppendNumber(out, absRow);
      if (absColumn != 1) {
        out += ';';
        AppendNumber(out, absColumn);
      }
      out += 'H';
      break;
    case Forward:
      AppendMove(out, column - column_, 'C');
      break;
    case Back:
      AppendMove(out, column_ - column, 'D');
      break;
    case Down:
      out += '\n';
      break;
    case Rewrite:
      for (int c = column_; c < column; ++c)
        AppendUtf8(out, shown_[static_cast<std::size_t>(row * kColumns + c)].glyph);
      break;
  }
  row_ = row;
  column_ = column;
}

void ScreenEncoder::Encode(const Picture& picture, std::string& out) {
  bool begun = false;
  // Called before the first bytes of a frame, and does its work once. Opening the update only on
  // demand is what keeps the output empty when nothing changed.
  const auto begin = [&] {
    if (begun) return;
    begun = true;
    if (synchronized_) out += "\x1b[?2026h";
    // Without synchronized updates a visible cursor would be seen running over the changes.
    if (!synchronized_ && cursorState_ != 0 && (cursorState_ == 1 || picture.cursorVisible)) {
      // A cursor of unknown state is hidden here only if it is wanted at the end; otherwise the
      // last branch of Encode hides it anyway.
      out += "\x1b[?25l";
      cursorState_ = 0;
    }
  };
  for (int cell = 0; cell < picture.rows * kColumns; ++cell) {
    const TermCell& want = picture.cells[static_cast<std::size_t>(cell)];
    Shown& shown = shown_[static_cast<std::size_t>(cell)];
    const std::uint32_t fg = Key(want.fg, true), bg = Key(want.bg, false);
    if (shown.glyph == want.glyph && shown.fg == fg && shown.bg == bg) continue;
    begin();
    MoveTo(cell / kColumns, cell % kColumns, out);
    SetColours(fg, bg, out);
    AppendUtf8(out, want.glyph);
    shown = {want.glyph, fg, bg};
    // The last column: the cursor may stay put (autowrap is off), so its place is unknown.
    column_ = column_ + 1 < kColumns ? column_ + 1 : -1;
    // The row must go too: if it stayed, MoveTo would take column -1 for a real place on that row
    // and count a gap from it.
    if (column_ < 0) row_ = -1;
  }
  if (picture.cursorVisible) {
    const int shape = picture.cursorBlock ? 1 : 3;  // blinking block or underline
    // Writing cells has moved the terminal's cursor, so it may need to go back even when the
    // picture's cursor has not moved.
    const bool move =
        picture.cursorCell / kColumns != row_ || picture.cursorCell % kColumns != column_;
    if (move || cursorState_ != 1 || (cursorShapes_ && shape != cursorShape_)) {
      begin();
      MoveTo(picture.cursorCell / kColumns, picture.cursorCell % kColumns, out);
      if (cursorShapes_ && shape != cursorShape_) {
        out += "\x1b[";
        AppendNumber(out, shape);
        out += " q";
        cursorShape_ = shape;
      }
      if (cursorState_ != 1) out += "\x1b[?25h";
      cursorState_ = 1;
    }
  } else if (cursorState_ != 0) {
    begin();
    out += "\x1b[?25l";
    cursorState_ = 0;
  }
  if (begun && synchronized_) out += "\x1b[?2026l";
}

}  // namespace terminal
