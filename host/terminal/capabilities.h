// SPDX-License-Identifier: MIT
// What the front-end asks the terminal and what it makes of the answers: the queries sent at
// start and again on a resize, the answers gathered, and the choice of output from them, the
// environment and the user's option: the picture itself (kitty graphics, else sixel) where
// the terminal says it can show it, else text in the colours it has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/options.h"
#include "host/terminal/colours.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_session.h"

namespace terminal {

// At start: kitty keyboard flags, synchronized output (DECRQM 2026), a kitty graphics query
// (a=q, answered only by terminals with the protocol), sixel colour registers and largest
// image (XTSMGRAPHICS), a cell and the text area in pixels (CSI 16 t, CSI 14 t), the number
// of colours (XTGETTCAP), then primary device attributes (DA1), which every terminal answers
// and so marks the end of the answers. Terminals ignore what they do not know of these.
extern const std::string_view kStartQueries;
// On a resize: the sizes again, then DA1.
extern const std::string_view kResizeQueries;

// What the answers are believed within; a size outside is not taken (and said in a note), so
// that no number from the terminal sizes anything unchecked. A cell of a real terminal is a
// few dozen pixels: at most 64 wide and 128 high. A text area, a largest sixel image: sides
// of at most 65535 pixels, as the terminal driver holds them. Colours: at most 2^24.
inline constexpr int kMaxCellWidth = 64, kMaxCellHeight = 128;
inline constexpr int kMaxAreaSide = 65535;
inline constexpr int kMaxColours = 1 << 24;

struct TerminalAnswers {
  bool complete = false;  // the DA1 answer came
  bool kittyKeys = false;
  bool synchronizedOutput = false;
  bool kittyGraphics = false;
  bool sixel = false;                   // DA1 attribute 4
  int sixelRegisters = 0;               // 0 when not said
  int sixelWidth = 0, sixelHeight = 0;  // the largest sixel image; 0 when not said
  int cellWidth = 0, cellHeight = 0;    // one cell in pixels; 0 when not said
  int areaWidth = 0, areaHeight = 0;    // the text area in pixels; 0 when not said
  int colours = 0;                      // 0 when not said
  std::vector<std::string> notes;       // answers not taken, as lines for the user

  // Takes in an answer; keys change nothing. An answer outside the ranges above is left out
  // with a note.
  void Take(const InputEvent& event);
  // Before the sizes are asked again.
  void ForgetSizes();
};

struct CellPixels {
  int width = 0, height = 0;  // 0 when nobody says
};

// A cell's size in pixels: the terminal's answer, else its text area's size or the size the
// terminal driver gives, divided by the cells. A cell larger than kMaxCellWidth x
// kMaxCellHeight that way is not known either; `note`, when given, then says so.
CellPixels CellSizeOf(const TerminalAnswers& answers, const TerminalSize& size,
                      std::string* note = nullptr);

enum class OutputKind { Text, Sixel, Kitty };

struct OutputChoice {
  OutputKind kind = OutputKind::Text;
  ColourMode colours = ColourMode::Palette256;  // for text
};

// `requested` text, sixel or kitty is taken as it is; automatic takes kitty graphics where
// the terminal answered the kitty query, else sixel where DA1 has it (with at least 16 colour
// registers, when it says), and text otherwise, or when the cell size is not known. Text
// colours: ColourModeFrom with the terminal's number of colours, else `terminfoColours`.
OutputChoice ChooseOutput(host::TerminalOutput requested, const TerminalAnswers& answers,
                          bool cellSizeKnown, const char* colorterm, const char* term,
                          int terminfoColours);

}  // namespace terminal
