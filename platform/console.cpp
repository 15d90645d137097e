// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <string>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "platform/video.h"

namespace {

// Runs a text console on the machine's text buffer, with its state in the current machine's
// ConsoleState. Text output first makes OutputCheck, then passes each code to PutCode or PutGlyph,
// which store cells, move the cursor, scroll the window and extend the transcript; the hardware
// cursor is set once at the end. Key reading delivers input, looks for a pending extended code or
// a buffered key, and charges its polls to program time.
pc::Machine& M() { return pc::CurrentMachine(); }
pc::ConsoleState& C() { return M().console; }

void SyncHardwareCursor() {
  const pc::ConsoleState& c = C();
  // The 1-based cursor becomes a 0-based cell number, 80 to a row: column 5 of row 2 is cell 84.
  M().vga().SetCursorCell((c.row - 1) * 80 + (c.column - 1));
}

void StoreCell(int column, int row, std::uint8_t ch, std::uint8_t attr) {
  const int offset = CellOffset(column, row);
  PokeText(offset, ch);
  PokeText(offset + 1, attr);
}

void CopyCell(int fromColumn, int fromRow, int toColumn, int toRow) {
  const int from = CellOffset(fromColumn, fromRow);
  const int to = CellOffset(toColumn, toRow);
  PokeText(to, PeekText(from));
  PokeText(to + 1, PeekText(from + 1));
}

void BlankRow(int row) {
  const pc::ConsoleState& c = C();
  for (int column = c.left; column <= c.right; ++column) StoreCell(column, row, ' ', c.attribute);
}

// Rows first..last of the window move up one; the last becomes blank.
void ScrollUp(int first) {
  const pc::ConsoleState& c = C();
  // Going downwards, each row is read before it is overwritten. When first is the bottom row
  // nothing is copied and that row is only blanked.
  for (int row = first; row < c.bottom; ++row)
    for (int column = c.left; column <= c.right; ++column) CopyCell(column, row + 1, column, row);
  BlankRow(c.bottom);
}

// Ends the program for a Ctrl-Break while termination is on.
void BreakStop() {
  pc::Machine& m = M();
  m.DiscardKeys();
  C().pendingExtended = 0;
  C().breakTerminates = false;  // the "^C" itself must not trip the check again
  WriteText("^C");
  WriteLine();
  EndProgram(255);
}

// Before console output: a pending I/O error stops the program, and so does a Ctrl-Break
// while termination is on.
void OutputCheck() {
  pc::Machine& m = M();
  m.DeliverInput();
  if (C().breakTerminates && m.BreakWaiting()) BreakStop();
  if (m.ioResult != 0) {
    const std::uint16_t error = m.ioResult;
    // Cleared before the report, so that a later OutputCheck does not raise the same error again.
    m.ioResult = 0;
    RuntimeError(error);
  }
}

// Stores the glyph of `code` at the cursor and moves on, wrapping and scrolling.
void PutGlyph(std::uint8_t code) {
  pc::ConsoleState& c = C();
  StoreCell(c.column, c.row, code, c.attribute);
  AppendUtf8(c.transcript, Cp437ToUnicode(code));
  // The wrap comes right after the last column is written, not before the next glyph, so a glyph
  // in the window's bottom right cell scrolls it at once.
  if (++c.column > c.right) {
    c.column = c.left;
    if (++c.row > c.bottom) {
      ScrollUp(c.top);
      c.row = c.bottom;
    }
  }
}

void PutCode(std::uint8_t code) {
  pc::ConsoleState& c = C();
  switch (code) {
    case 7:
      ++M().beeps;
      return;
    case 8:
      // Only the cursor moves, and not past the left edge; the cell keeps its glyph and the
      // transcript its text.
      if (c.column > c.left) --c.column;
      return;
    case 13:
      c.column = c.left;
      return;
    case 10:
      c.transcript += '\n';
      // The column stays as it is; going to the left edge takes a return as well, which is why
      // WriteLine sends both.
      if (++c.row > c.bottom) {
        ScrollUp(c.top);
        c.row = c.bottom;
      }
      return;
    default:
      PutGlyph(code);
  }
}

constexpr std::size_t kTranscriptLimit = 8192;

void TrimTranscript() {
  std::string& t = C().transcript;
  // Cutting to half the limit keeps the trimming rare: 9000 bytes lose their first 4904, and the
  // last 4096 stay.
  if (t.size() > kTranscriptLimit) t.erase(0, t.size() - kTranscriptLimit / 2);
}

}  // namespace

void InitConsole() {
  pc::Machine& m = M();
  pc::ConsoleState& c = m.console;
  const std::uint8_t mode = CurrentVideoMode();
  if (mode > 3 && mode != 7) SetVideoMode(3);
  // Output goes on from where the hardware cursor stands: cell 165 is column 6 of row 3.
  const int cell = m.vga().crtc().CursorCell();
  c.column = cell % 80 + 1;
  c.row = cell / 80 + 1;
  c.attribute = static_cast<std::uint8_t>(PeekText(CellOffset(c.column, c.row) + 1) & 0x7F);
  c.left = 1;
  c.top = 1;
  c.right = 80;
  c.bottom = 25;
  c.breakTerminates = true;
  c.pendingExtended = 0;
  c.initialized = true;
}

void SetWindow(int left, int top, int right, int bottom) {
  // Bounds that do not fit the screen are ignored as a whole, and the old window and cursor stay.
  if (!(1 <= left && left <= right && right <= 80 && 1 <= top && top <= bottom && bottom <= 25))
    return;
  pc::ConsoleState& c = C();
  c.left = left;
  c.top = top;
  c.right = right;
  c.bottom = bottom;
  c.column = left;
  c.row = top;
  SyncHardwareCursor();
}

void GotoCell(int column, int row) {
  pc::ConsoleState& c = C();
  // In a window whose left edge is 10, column 3 is screen column 12. A position outside the window
  // leaves the cursor where it was.
  const int x = c.left + column - 1;
  const int y = c.top + row - 1;
  if (column < 1 || row < 1 || x > c.right || y > c.bottom) return;
  c.column = x;
  c.row = y;
  SyncHardwareCursor();
}

void SetTextColor(int colour) {
  pc::ConsoleState& c = C();
  // The mask 0x70 keeps the background and drops the old blink bit. Colour 20 gives foreground 4
  // with blink.
  c.attribute =
      static_cast<std::uint8_t>((c.attribute & 0x70) | (colour & 15) | (colour >= 16 ? 0x80 : 0));
}

void SetTextBackground(int colour) {
  pc::ConsoleState& c = C();
  // The mask 0x8F keeps blink and foreground: background 1 turns 0x07 into 0x17.
  c.attribute = static_cast<std::uint8_t>((c.attribute & 0x8F) | ((colour & 7) << 4));
}

void ClearWindow() {
  pc::ConsoleState& c = C();
  for (int row = c.top; row <= c.bottom; ++row) BlankRow(row);
  c.column = c.left;
  c.row = c.top;
  if (c.left == 1 && c.top == 1 && c.right == 80 && c.bottom == 25) c.transcript.clear();
  SyncHardwareCursor();
}

void InsertLine() {
  const pc::ConsoleState& c = C();
  // Going upwards from the bottom, each row is copied before it is overwritten; the window's last
  // row is lost and the cursor stays.
  for (int row = c.bottom; row > c.row; --row)
    for (int column = c.left; column <= c.right; ++column) CopyCell(column, row - 1, column, row);
  BlankRow(c.row);
}

// The scroll starts at the cursor's row, so the rows above it and the cursor itself stay in place.
void DeleteLine() { ScrollUp(C().row); }

void WriteText(std::string_view text) {
  OutputCheck();
  for (const char ch : text) PutCode(static_cast<std::uint8_t>(ch));
  TrimTranscript();
  SyncHardwareCursor();
}

void WriteChar(std::uint8_t code) {
  OutputCheck();
  PutCode(code);
  TrimTranscript();
  SyncHardwareCursor();
}

void WriteCells(std::string_view text) {
  OutputCheck();
  for (const char ch : text) PutGlyph(static_cast<std::uint8_t>(ch));
  TrimTranscript();
  SyncHardwareCursor();
}

void WriteNumber(long value) { WriteText(std::to_string(value)); }

void WriteLine() { WriteText("\r\n"); }

namespace {

// The longest stretch of key polls left out in one step (an hour of program time).
constexpr std::int64_t kLongestSkip = 3'600'000'000 / pc::kKeyPollMicroseconds;

// What a key poll finds: a pending extended code, a key in the buffer or a Ctrl-Break.
bool KeyFound(const pc::Machine& m) {
  return m.console.pendingExtended != 0 || !m.biosKeys.empty();
}

// After a poll that found nothing: the polls that would find nothing either until the
// front-end next acts are made in one step.
void SkipEmptyKeyPolls(pc::Machine& m) {
  if (!KeyFound(m)) m.SkipIdlePolls(pc::kKeyPollMicroseconds, kLongestSkip);
}

}  // namespace

bool KeyAvailable() {
  pc::Machine& m = M();
  m.DeliverInput();
  // Settled before the poll is charged, so input that comes during Poll is left for the next call
  // to report.
  const bool found = KeyFound(m);
  m.Poll(pc::kKeyPollMicroseconds, found ? pc::PollKind::KeyFound : pc::PollKind::KeyEmpty);
  return found;
}

void PollUntilKeyAvailable() {
  pc::Machine& m = M();
  for (;;) {
    m.DeliverInput();
    const bool found = KeyFound(m);
    // The poll that finds the key is charged too, as it would be in a loop over KeyAvailable.
    m.Poll(pc::kKeyPollMicroseconds, found ? pc::PollKind::KeyFound : pc::PollKind::KeyWait);
    if (found) return;
    SkipEmptyKeyPolls(m);
  }
}

namespace {

std::uint8_t WaitAndReadKeyCode(pc::Machine& m) {
  pc::ConsoleState& c = m.console;
  for (;;) {
    m.DeliverInput();
    // The second half of an extended key goes before the break check and the buffer, so that
    // nothing comes between the 0 and its scan code.
    if (c.pendingExtended != 0) {
      const std::uint8_t code = c.pendingExtended;
      c.pendingExtended = 0;
      m.Poll(pc::kKeyPollMicroseconds, pc::PollKind::KeyFound);
      return code;
    }
    if (c.breakTerminates && m.BreakWaiting()) BreakStop();
    if (!m.biosKeys.empty()) {
      const pc::KeyStroke key = m.biosKeys.front();
      m.biosKeys.pop_front();
      // Character 0 marks an extended key: with scan code 59 this call returns 0 and the next
      // returns 59. A Ctrl-Break stroke is a single code and leaves nothing pending.
      if (key.character == 0 && !key.ctrlBreak) c.pendingExtended = key.scan;
      m.Poll(pc::kKeyPollMicroseconds, pc::PollKind::KeyFound);
      return key.ctrlBreak ? pc::kCharCtrlBreak : key.character;
    }
    m.Poll(pc::kKeyPollMicroseconds, pc::PollKind::KeyWait);
    SkipEmptyKeyPolls(m);
  }
}

}  // namespace

std::uint8_t ReadKeyCode() {
  pc::Machine& m = M();
  const std::uint8_t code = WaitAndReadKeyCode(m);
  // Made once for each code returned, so twice for an extended key.
  m.CountKeyRead();
  return code;
}

void SetBreakTermination(bool on) { C().breakTerminates = on; }

void DelayMs(std::uint32_t milliseconds) {
  if (milliseconds == 0) return;
  pc::Machine& m = M();
  // Widened before the multiplication, as 5000000 ms is 5000000000 microseconds, more than 32 bits
  // hold.
  m.DelayUntil(m.Now() + static_cast<std::int64_t>(milliseconds) * 1000);
}

void SeedRandom() {
  const std::uint32_t t = M().clock().TimeOfDayHundredths();
  // Hours and minutes in the high word, seconds and hundredths in the low word.
  const std::uint32_t hundredths = t % 100, seconds = (t / 100) % 60, minutes = (t / 6000) % 60,
                      hours = t / 360000;
  // One byte for each part: 13:45:30.25 gives 0x0D2D1E19.
  M().randomSeed = (hours << 24) | (minutes << 16) | (seconds << 8) | hundredths;
}

std::uint32_t RandomBelow(std::uint32_t n) {
  std::uint32_t& seed = M().randomSeed;
  // The seed steps modulo 2^32, and the high word of seed times n scales it to 0..n-1: a new seed
  // of 0x80000000 with n = 6 gives 3. For n = 0 the result is 0, but the seed still moves on.
  seed = seed * 0x08088405u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
}

std::uint8_t CurrentAttribute() { return C().attribute; }
int CursorColumn() { return C().column; }
int CursorRow() { return C().row; }
