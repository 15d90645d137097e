// SPDX-License-Identifier: MIT
// The output a terminal receives: it draws exactly the picture, sends nothing when nothing
// changed, and keeps a small change small.
#include "host/terminal/screen_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "host/terminal/text_output.h"
#include "platform/vga.h"
#include "vt_model.h"

namespace terminal {
namespace {

// Encodes pictures with ScreenEncoder, plays the resulting bytes into a VtModel and compares the
// model's cells and cursor with the picture. The encoder sends differences, so encoder and model
// have to see the same frames in the same order. Separate tests cover the choice of colour mode,
// the nearest-colour functions, and TextOutput fed from a VgaAdapter. The origin lies off the
// corner and has unequal row and column, so a dropped or swapped offset shows up.
constexpr int kOriginRow = 3, kOriginColumn = 7;

// Gives the colour the model should hold for `rgb` in this mode. Palette modes yield an index
// tagged with kIndexed, which is how the model's value is told from a plain RGB one.
std::uint32_t Expected(ColourMode mode, std::uint32_t rgb, bool foreground) {
  switch (mode) {
    case ColourMode::TrueColour:
      return rgb;
    case ColourMode::Palette256:
      return kIndexed | Nearest256(rgb);
    case ColourMode::Standard16:
      return kIndexed | NearestStandard(rgb, true);
    case ColourMode::Standard16DarkBackgrounds:
      // The second argument permits the bright half of the 16 colours. Passing `foreground` keeps
      // bright text while holding backgrounds to indexes 0 to 7.
      return kIndexed | NearestStandard(rgb, foreground);
  }
  return 0;
}

// Cells are numbered row by row: with 80 columns, cell 85 is row 1, column 5 of the picture, so
// row 4, column 12 of the terminal. A failed ASSERT returns from this helper alone; a caller that
// loops has to check HasFatalFailure itself.
void ExpectShows(const VtModel& vt, const Picture& picture, ColourMode mode) {
  for (int cell = 0; cell < kCells; ++cell) {
    const TermCell& want = picture.cells[static_cast<std::size_t>(cell)];
    const ModelCell& got = vt.At(kOriginRow + cell / kColumns, kOriginColumn + cell % kColumns);
    ASSERT_EQ(got.glyph, want.glyph) << "cell " << cell;
    ASSERT_EQ(got.bg, Expected(mode, want.bg, false)) << "cell " << cell;
    // A blank shows no foreground, so the encoder may leave whatever colour is current.
    if (want.fg != kAnyColour) {
      ASSERT_EQ(got.fg, Expected(mode, want.fg, true)) << "cell " << cell;
    }
  }
  EXPECT_EQ(vt.cursorVisible(), picture.cursorVisible);
  if (picture.cursorVisible) {
    EXPECT_EQ(vt.row(), kOriginRow + picture.cursorCell / kColumns);
    EXPECT_EQ(vt.column(), kOriginColumn + picture.cursorCell % kColumns);
  }
}

// Each test gets a fresh encoder and model, which then keep their state from one Send to the next.
// `out` holds the bytes of the latest frame alone.
class EncoderTest : public testing::TestWithParam<ColourMode> {
 protected:
  ScreenEncoder encoder{GetParam()};
  VtModel vt{100, 40};
  std::string out;

  void Send(const Picture& picture) {
    out.clear();
    encoder.Encode(picture, out);
    ASSERT_TRUE(vt.Apply(out)) << vt.error();
  }
};

TEST_P(EncoderTest, DrawsEveryPictureOfARandomSequence) {
  encoder.SetOrigin(kOriginRow, kOriginColumn);
  // The fixed seed makes a failing frame come back on every run.
  std::mt19937 random(7);
  const std::uint32_t colours[] = {0x000000, 0x0000AA, 0xAA5500, 0xFFFF55,
                                   0x555555, 0x123456, 0x55FFFF, 0xFC5454};
  const char32_t glyphs[] = {U' ', U'A', U'z', U'█', U'╔', U'☺', U'\u00A0', U'▒'};
  Picture picture;
  for (int frame = 0; frame < 300; ++frame) {
    // Mostly sparse changes, some runs along a row, now and then the whole screen.
    const int changes = frame % 50 == 0 ? kCells : static_cast<int>(random() % 40);
    int cell = static_cast<int>(random() % kCells);
    for (int i = 0; i < changes; ++i) {
      // One change in three jumps anywhere; the others move on by 1 to 3 cells, wrapping at the
      // end. That mixes adjacent cells, short gaps and long jumps, the cases where the encoder
      // must decide how to move the cursor.
      cell = random() % 3 == 0 ? static_cast<int>(random() % kCells)
                               : (cell + 1 + static_cast<int>(random() % 3)) % kCells;
      // The picture is not reset between frames, so an error in one difference stays visible in
      // later comparisons.
      TermCell& c = picture.cells[static_cast<std::size_t>(cell)];
      c.glyph = glyphs[random() % std::size(glyphs)];
      c.bg = colours[random() % std::size(colours)];
      c.fg = c.glyph == U' ' || c.glyph == U'\u00A0' ? kAnyColour
                                                     : colours[random() % std::size(colours)];
    }
    picture.cursorVisible = random() % 4 != 0;
    picture.cursorCell = static_cast<int>(random() % kCells);
    picture.cursorBlock = random() % 2 == 0;
    encoder.SetSynchronized(frame % 2 == 0);
    encoder.SetCursorShapes(true);
    Send(picture);
    // Every second frame is sent as a synchronized update; one left open would keep a real
    // terminal from showing the frame.
    EXPECT_FALSE(vt.inSynchronizedUpdate());
    ExpectShows(vt, picture, GetParam());
    if (HasFatalFailure()) return;
  }
}

TEST_P(EncoderTest, NothingIsSentWhenNothingChanged) {
  Picture picture;
  picture.cells[5].glyph = U'x';
  picture.cells[5].fg = 0xFFFFFF;
  picture.cursorVisible = true;
  encoder.SetSynchronized(true);
  Send(picture);
  EXPECT_FALSE(out.empty());
  Send(picture);
  // Synchronized updates are on, so this also rules out an empty begin and end pair around no
  // changes.
  EXPECT_EQ(out, "");
}

TEST_P(EncoderTest, OneChangedCellIsOneJumpOneColourAndTheCharacter) {
  Picture picture;
  for (TermCell& c : picture.cells) c = {U'.', 0xAAAAAA, 0x0000AA};
  Send(picture);
  const int moves = vt.cursorMoves(), colours = vt.colourChanges();
  // With 80 columns, cell 1000 is row 12, column 40, so cells 1001 and 1002 follow on the same
  // row. The background equals the old one, leaving just the foreground to set.
  picture.cells[1000] = {U'#', 0xFFFF55, 0x0000AA};
  Send(picture);
  EXPECT_EQ(vt.cursorMoves() - moves, 1);
  EXPECT_EQ(vt.colourChanges() - colours, 1);
  EXPECT_EQ(out.find("48;"), std::string::npos) << "the background did not change";
  EXPECT_LT(out.size(), 40u);
  // The next cell in the same colours needs neither a jump nor a colour.
  picture.cells[1001] = {U'#', 0xFFFF55, 0x0000AA};
  picture.cells[1002] = {U'#', 0xFFFF55, 0x0000AA};
  Send(picture);
  EXPECT_EQ(out, "##");
}

TEST_P(EncoderTest, ForgettingRedrawsEverything) {
  encoder.SetOrigin(kOriginRow, kOriginColumn);
  Picture picture;
  Send(picture);
  Send(picture);
  EXPECT_EQ(out, "");
  encoder.Forget();
  // The new model stands for a terminal that lost its contents. Without Forget the encoder would
  // still take the picture as shown and send nothing.
  vt = VtModel(100, 40);
  Send(picture);
  // A full redraw needs at least one byte for each cell.
  EXPECT_GE(out.size(), static_cast<std::size_t>(kCells));
  ExpectShows(vt, picture, GetParam());
}

// The names are indexed by the enumerator's value, so their order must follow ColourMode, and a
// new mode needs a name here. GoogleTest accepts only letters, digits and underscores in them.
std::string ModeName(const testing::TestParamInfo<ColourMode>& mode) {
  constexpr const char* kNames[] = {"TrueColour", "Palette256", "Standard16",
                                    "Standard16DarkBackgrounds"};
  return kNames[static_cast<int>(mode.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryColourMode, EncoderTest,
                         testing::Values(ColourMode::TrueColour, ColourMode::Palette256,
                                         ColourMode::Standard16,
                                         ColourMode::Standard16DarkBackgrounds),
                         ModeName);

// The SGR numbers of every colour the output sets.
std::vector<int> ColourNumbers(const std::string& out) {
  std::vector<int> numbers;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    // The first character after the parameters tells the kind of sequence, and only 'm' sets
    // colours. "ESC[97;44m" adds 97 and 44; "ESC[?25l" stops at '?' and is skipped.
    const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::stringstream parts(out.substr(at + 2, end - at - 2));
    for (std::string n; std::getline(parts, n, ';');) numbers.push_back(std::stoi(n));
  }
  return numbers;
}

TEST(EncoderStandardColours, OnlyTheStandardColoursAndBrightBackgroundsWhereThereAreSome) {
  Picture picture;
  // The foreground changes with every cell and the background every 16, so 256 cells hold all
  // pairs: cell 18 has foreground 2 on background 1.
  for (int cell = 0; cell < kCells; ++cell)  // every pair of the VGA's 16 colours
    picture.cells[static_cast<std::size_t>(cell)] = {U'x', StandardRgb(cell % 16),
                                                     StandardRgb(cell / 16 % 16)};
  for (const bool bright : {true, false}) {
    ScreenEncoder encoder(bright ? ColourMode::Standard16 : ColourMode::Standard16DarkBackgrounds);
    std::string out;
    encoder.Encode(picture, out);
    std::set<int> used;
    for (int n : ColourNumbers(out)) used.insert(n);
    std::set<int> expected;
    // For n = 30 this adds 30 (dark text), 90 (bright text) and 40 (dark background).
    for (int n = 30; n <= 37; ++n) expected.insert({n, n + 60, n + 10});
    if (bright)
      for (int n = 100; n <= 107; ++n) expected.insert(n);
    // Equality of the sets fails on a missing colour and also on an extra number, such as the 38
    // and 5 of a 256-colour sequence.
    EXPECT_EQ(used, expected) << (bright ? "16 backgrounds" : "8 backgrounds");
  }
}

TEST(Colours, ModeFromTheEnvironment) {
  EXPECT_EQ(ColourModeFrom("truecolor", "xterm-256color"), ColourMode::TrueColour);
  EXPECT_EQ(ColourModeFrom("24bit", nullptr), ColourMode::TrueColour);
  EXPECT_EQ(ColourModeFrom(nullptr, "xterm-direct"), ColourMode::TrueColour);
  EXPECT_EQ(ColourModeFrom("", "tmux-256color"), ColourMode::Palette256);
  EXPECT_EQ(ColourModeFrom(nullptr, nullptr), ColourMode::Palette256);
}

TEST(Colours, ModeFromTheNumberOfColours) {
  struct Case {
    const char* colorterm;
    const char* term;
    int colours;
    ColourMode mode;
  };
  // The counts follow LookUpTerminalType: -1 for a known terminal without colours, 0 for an
  // unknown one. A COLORTERM of "truecolor" outweighs a count of 8.
  const Case cases[] = {
      {nullptr, "xterm-256color", 256, ColourMode::Palette256},
      {nullptr, "xterm-16color", 16, ColourMode::Standard16},
      {nullptr, "linux", 8, ColourMode::Standard16DarkBackgrounds},
      {nullptr, "vt100", -1, ColourMode::Standard16DarkBackgrounds},
      {nullptr, "new-terminal", 0, ColourMode::Palette256},  // nobody says: as before
      {nullptr, "xterm-direct", 16777216, ColourMode::TrueColour},
      {"truecolor", "xterm", 8, ColourMode::TrueColour},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourModeFrom(c.colorterm, c.term, c.colours), c.mode) << c.term;
}

TEST(Colours, NearestStandardColour) {
  // The VGA's own colours in their SGR places: blue is 4, brown 3, yellow 11.
  const std::uint32_t vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // VGA numbers keep blue in bit 0 and red in bit 2, SGR numbers the reverse, so the two bits
  // swap: 6 (110) becomes 3 (011).
  const int sgr[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(NearestStandard(vga[i], true), sgr[i]) << i;
    EXPECT_LT(NearestStandard(vga[i], false), 8) << i;
  }
  // A colour half-way through a fade goes to the nearer of its neighbours.
  EXPECT_EQ(NearestStandard(0x00003C, true), 0);
  // Blue 0x80 is 128, 42 away from the VGA blue's 170 but 128 from black. 0x3C is 60, which is
  // nearer to black.
  EXPECT_EQ(NearestStandard(0x000080, true), 4);
  // Without the bright half, yellow is 85 off light grey in each channel, closer than brown, whose
  // green is 170 off.
  EXPECT_EQ(NearestStandard(0xFFFF55, false), 7);
}

TEST(Colours, NearestPaletteColour) {
  // Black is 16, the first entry of the colour cube, not 0: terminals let users redefine the first
  // 16 colours.
  EXPECT_EQ(Nearest256(0x000000), 16);
  EXPECT_EQ(Nearest256(0xFFFFFF), 231);
  EXPECT_EQ(Nearest256(0x0000AA), 19);   // the text-mode blue: cube (0, 0, 175)
  EXPECT_EQ(Nearest256(0x808080), 244);  // a grey goes to the grey ramp
  // Every palette colour is its own nearest.
  for (int i = 16; i < 256; ++i)
    EXPECT_EQ(Palette256Rgb(Nearest256(Palette256Rgb(static_cast<std::uint8_t>(i)))),
              Palette256Rgb(static_cast<std::uint8_t>(i)))
        << i;
}

// The viewer's screens of 50 rows: as many as the terminal has, centred, on a screen cleared
// when the number of rows changes.
TEST(TextOutputRows, AScreenOfFiftyRowsShowsAsManyAsTheTerminalHas) {
  pc::VgaAdapter vga;
  vga.SetCursorShape(0x20, 0);
  // Port 0x3D4 selects CRTC register 9 and 0x3D5 writes it. Its low five bits hold the character
  // height less one: 7 means 8 lines, and 400 / 8 gives 50 rows.
  vga.WritePort(0x3D4, 0x09);
  vga.WritePort(0x3D5, 0x47);  // 8-line characters: 50 rows
  for (int row = 0; row < 50; ++row)
    vga.SetCell(row * 80, static_cast<std::uint8_t>('A' + row % 26), 0x07);
  // Of 60 terminal rows, 10 are spare, so the picture starts at row 5; with 30 rows it starts at 0
  // and its first 30 rows show.
  for (const auto& [terminalRows, shown, top] : {std::tuple{60, 50, 5}, std::tuple{30, 30, 0}}) {
    SCOPED_TRACE(terminalRows);
    TextOutput output(ColourMode::TrueColour, false);
    output.Layout({{80, terminalRows, 0, 0}, {}, 0, 0});
    std::string out;
    output.Encode(vga, 0, true, out);
    VtModel terminal(80, terminalRows);
    ASSERT_TRUE(terminal.Apply(out)) << terminal.error();
    for (int row = 0; row < shown; ++row)
      EXPECT_EQ(terminal.At(top + row, 0).glyph, static_cast<char32_t>('A' + row % 26)) << row;
  }
  // Back to 25 rows: the screen is cleared and the picture placed for them.
  TextOutput output(ColourMode::TrueColour, false);
  output.Layout({{80, 60, 0, 0}, {}, 0, 0});
  std::string out;
  output.Encode(vga, 0, true, out);
  // Register 9 is still selected, so the data port is enough: low bits 15 mean 16-line characters
  // and 25 rows.
  vga.WritePort(0x3D5, 0x4F);
  output.Encode(vga, 0, true, out);
  VtModel terminal(80, 60);
  ASSERT_TRUE(terminal.Apply(out)) << terminal.error();
  EXPECT_EQ(terminal.At((60 - 25) / 2, 0).glyph, U'A');
  // Row 54 held the last of the 50 rows; the 25 now fill rows 17 to 41.
  EXPECT_EQ(terminal.At(5 + 49, 0).glyph, U' ') << "the rows below the 25 are cleared";
}

}  // namespace
}  // namespace terminal
