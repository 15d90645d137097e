// SPDX-License-Identifier: MIT
#include "host/terminal/capabilities.h"

namespace terminal {

namespace {

// Holds the query strings for the terminal, collects the decoded answers and draws from them a
// cell size and a kind of output. Each answer passes through Take, which stores sizes and counts
// only when they are in range, so a zero field means nothing usable was said. CellSizeOf works
// from those fields and the driver's size, and ChooseOutput is then told whether a cell size was
// found. On a resize, ForgetSizes has to run before the new answers are taken, or old sizes would
// stand in for any answer that does not come.
bool Within(int value, int low, int high) { return value >= low && value <= high; }

bool PlausibleCell(int width, int height) {
  return Within(width, 1, kMaxCellWidth) && Within(height, 1, kMaxCellHeight);
}

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

// The device attributes query has to stay last, since its answer sets complete. The id i=31 must
// match the one EmitString in the key decoder looks for, or the graphics answer is ignored.
const std::string_view kStartQueries =
    "\x1b[?u\x1b[?2026$p"
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[?1;1;0S\x1b[?2;1;0S"
    "\x1b[16t\x1b[14t"
    "\x1bP+q636f6c6f7273\x1b\\"
    "\x1b[c";

const std::string_view kResizeQueries = "\x1b[?2;1;0S\x1b[16t\x1b[14t\x1b[c";

void TerminalAnswers::Take(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::Key:
      break;
    case Kind::KittyFlags:
      kittyKeys = true;
      break;
    case Kind::SyncOutputMode:
      // 1 (set) and 2 (reset) both show that the terminal knows the mode; 0 means it does not
      // recognise it.
      synchronizedOutput = event.value == 1 || event.value == 2;
      break;
    case Kind::DeviceAttributes:
      complete = true;
      // The decoder stores attribute n as bit n, so attribute 4 is tested at bit 4.
      sixel = (event.attributes & (1u << 4)) != 0;
      break;
    case Kind::KittyGraphics:
      kittyGraphics = event.value == 1;
      break;
    case Kind::CellPixels:
      // The report gives height first, but the decoder has already swapped the two: value is the
      // width.
      if (PlausibleCell(event.value, event.height)) {
        cellWidth = event.value;
        cellHeight = event.height;
      } else if (event.value > 0 && event.height > 0) {  // 0 is how some say they do not know
        notes.push_back("the terminal says a cell is " + Size(event.value, event.height) +
                        " pixels, more than a cell can be (" + Size(kMaxCellWidth, kMaxCellHeight) +
                        "); that answer is left out");
      }
      break;
    case Kind::TextAreaPixels:
      if (Within(event.value, 1, kMaxAreaSide) && Within(event.height, 1, kMaxAreaSide)) {
        areaWidth = event.value;
        areaHeight = event.height;
      } else if (event.value > 0 && event.height > 0) {
        notes.push_back("the terminal says its text area is " + Size(event.value, event.height) +
                        " pixels, more than " + Size(kMaxAreaSide, kMaxAreaSide) +
                        "; that answer is left out");
      }
      break;
    case Kind::SixelRegisters:
      if (Within(event.value, 1, kMaxColours)) sixelRegisters = event.value;
      break;
    case Kind::SixelGeometry:
      // A largest image only ever makes the picture smaller; one beyond any side is no limit.
      if (Within(event.value, 1, kMaxAreaSide) && Within(event.height, 1, kMaxAreaSide)) {
        sixelWidth = event.value;
        sixelHeight = event.height;
      }
      break;
    case Kind::TerminalColours:
      // A count of 0 is not taken, so the field stays "not said" and ChooseOutput falls back on
      // terminfo.
      if (Within(event.value, 1, kMaxColours)) colours = event.value;
      break;
  }
}

// Clears measurements only; the capabilities, register count and number of colours stay as they
// were answered.
void TerminalAnswers::ForgetSizes() {
  sixelWidth = sixelHeight = cellWidth = cellHeight = areaWidth = areaHeight = 0;
}

CellPixels CellSizeOf(const TerminalAnswers& answers, const TerminalSize& size, std::string* note) {
  if (answers.cellWidth > 0 && answers.cellHeight > 0)
    return {answers.cellWidth, answers.cellHeight};
  // Guards the divisions below against a zero row or column count.
  if (size.columns <= 0 || size.rows <= 0) return {};
  const auto divided = [&](int width, int height, const char* source) -> CellPixels {
    // Integer division drops any leftover border: 805 x 384 pixels over 80 columns and 24 rows
    // gives a 10 x 16 cell.
    const CellPixels cell{width / size.columns, height / size.rows};
    // Both callers make sure there is at least one pixel per cell each way, so a failure here
    // means too large, as the note says.
    if (PlausibleCell(cell.width, cell.height)) return cell;
    if (note != nullptr)
      *note = std::string(source) + " makes a cell " + Size(cell.width, cell.height) +
              " pixels, more than a cell can be (" + Size(kMaxCellWidth, kMaxCellHeight) +
              "); the cell size is taken as unknown";
    return {};
  };
  // Once the text area is big enough to divide, its result stands, even when that is "unknown";
  // the driver's size is not tried after it.
  if (answers.areaWidth >= size.columns && answers.areaHeight >= size.rows)
    return divided(answers.areaWidth, answers.areaHeight, "the terminal's text area");
  if (size.pixelWidth >= size.columns && size.pixelHeight >= size.rows)
    return divided(size.pixelWidth, size.pixelHeight, "the terminal driver's size in pixels");
  return {};
}

OutputChoice ChooseOutput(host::TerminalOutput requested, const TerminalAnswers& answers,
                          bool cellSizeKnown, const char* colorterm, const char* term,
                          int terminfoColours) {
  OutputChoice choice;
  // Set before the switch, so the text colours are filled in whatever kind is chosen.
  choice.colours =
      ColourModeFrom(colorterm, term, answers.colours > 0 ? answers.colours : terminfoColours);
  switch (requested) {
    case host::TerminalOutput::Text:
      break;
    case host::TerminalOutput::Sixel:
      choice.kind = OutputKind::Sixel;
      break;
    case host::TerminalOutput::Kitty:
      choice.kind = OutputKind::Kitty;
      break;
    case host::TerminalOutput::Automatic:
      // Leaves kind at its default, Text. An explicit Sixel or Kitty request does not pass this
      // test.
      if (!cellSizeKnown) break;
      if (answers.kittyGraphics) {
        choice.kind = OutputKind::Kitty;
      } else if (answers.sixel && (answers.sixelRegisters == 0 || answers.sixelRegisters >= 16)) {
        choice.kind = OutputKind::Sixel;
      }
      break;
  }
  return choice;
}

}  // namespace terminal
