// SPDX-License-Identifier: MIT
// What the front-end makes of the terminal's answers: which output, which colours, the cell
// size; from the answers real terminals give to the start queries.
#include "host/terminal/capabilities.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// Turns recorded terminal replies into answers and checks what is concluded from them. AnswersTo
// sends the bytes through a KeyDecoder, expires what it may still hold, and lets TerminalAnswers
// take each resulting event. ChooseOutput and CellSizeOf then decide from those answers and from
// values passed as arguments, so a test needs no real terminal. The tables pair a reply with such
// arguments and the expected decision.
TerminalAnswers AnswersTo(std::string_view bytes) {
  KeyDecoder decoder(25'000);
  std::vector<InputEvent> events;
  decoder.Feed(bytes, 0, events);
  decoder.Expire(25'000, events);
  TerminalAnswers answers;
  for (const InputEvent& event : events) answers.Take(event);
  return answers;
}

// What some terminals answer to kStartQueries.
constexpr std::string_view kXtermVt340 =
    "\x1b[?1;0;1024S\x1b[?2;0;780;520S\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kKitty =
    "\x1b[?0u\x1b[?2026;2$y\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[4;500;800t"
    "\x1bP1+r636f6c6f7273=323536\x1b\\\x1b[?62;52c";
// The attributes carry no 4, which is how a terminal announces sixel, so only an explicit request
// leads to graphics here.
constexpr std::string_view kTmux = "\x1b[?1;2c";
constexpr std::string_view kVt330 = "\x1b[?1;0;4S\x1b[?61;1;4c";  // sixel in four greys

TEST(Capabilities, AnswersGathered) {
  const TerminalAnswers xterm = AnswersTo(kXtermVt340);
  EXPECT_TRUE(xterm.complete);
  EXPECT_TRUE(xterm.sixel);
  EXPECT_FALSE(xterm.kittyGraphics);
  EXPECT_EQ(xterm.sixelRegisters, 1024);
  EXPECT_EQ(xterm.sixelWidth, 780);
  EXPECT_EQ(xterm.sixelHeight, 520);
  const TerminalAnswers kitty = AnswersTo(kKitty);
  EXPECT_TRUE(kitty.kittyKeys && kitty.synchronizedOutput && kitty.kittyGraphics);
  EXPECT_FALSE(kitty.sixel);
  // The report gives the height before the width: 6;20;10 is a cell 10 wide and 20 high.
  EXPECT_EQ(kitty.cellWidth, 10);
  EXPECT_EQ(kitty.cellHeight, 20);
  EXPECT_EQ(kitty.colours, 256);
  // A mode report by itself does not complete the answers; the samples above end with the device
  // attributes, the reply ending in c.
  EXPECT_FALSE(AnswersTo("\x1b[?2026;0$y").complete);
}

TEST(Capabilities, TheOutputFromTheAnswersAndTheOption) {
  using host::TerminalOutput;
  struct Case {
    const char* name;
    TerminalOutput requested;
    std::string_view answers;
    bool cellSizeKnown;
    OutputKind kind;
  };
  // Automatic needs both a graphics protocol in the answers and a known cell size, and falls back
  // to text otherwise. An explicit request overrides the answers: sixel is chosen even for tmux's
  // reply with no cell size.
  const Case cases[] = {
      {"xterm vt340", TerminalOutput::Automatic, kXtermVt340, true, OutputKind::Sixel},
      {"kitty", TerminalOutput::Automatic, kKitty, true, OutputKind::Kitty},
      {"tmux", TerminalOutput::Automatic, kTmux, true, OutputKind::Text},
      {"four registers", TerminalOutput::Automatic, kVt330, true, OutputKind::Text},
      {"no cell size", TerminalOutput::Automatic, kXtermVt340, false, OutputKind::Text},
      {"no answer", TerminalOutput::Automatic, "", true, OutputKind::Text},
      {"text asked for", TerminalOutput::Text, kKitty, true, OutputKind::Text},
      {"sixel asked for", TerminalOutput::Sixel, kTmux, false, OutputKind::Sixel},
      {"kitty asked for", TerminalOutput::Kitty, kXtermVt340, true, OutputKind::Kitty},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseOutput(c.requested, AnswersTo(c.answers), c.cellSizeKnown, nullptr,
                           "xterm-256color", 256)
                  .kind,
              c.kind)
        << c.name;
}

TEST(Capabilities, TextColoursFromTheAnswerElseTerminfo) {
  // Text is requested throughout, so the output kind is fixed and only the colour count from the
  // answers, the terminal name and the terminfo count can change the result.
  const auto colours = [](std::string_view answers, const char* term, int terminfo) {
    return ChooseOutput(host::TerminalOutput::Text, AnswersTo(answers), true, nullptr, term,
                        terminfo)
        .colours;
  };
  EXPECT_EQ(colours(kKitty, "xterm", 8), ColourMode::Palette256);  // the terminal knows best
  EXPECT_EQ(colours(kTmux, "xterm-16color", 16), ColourMode::Standard16);
  EXPECT_EQ(colours(kTmux, "linux", 8), ColourMode::Standard16DarkBackgrounds);
  // With neither an answer nor a terminfo count, 256 colours are assumed.
  EXPECT_EQ(colours("", "some-new-terminal", 0), ColourMode::Palette256);
}

TEST(Capabilities, CellSizeFromTheAnswerElseTheTextAreaElseTheDriver) {
  const TerminalSize size{130, 40, 784, 524};  // xterm: the driver's size has the border
  // The three sources disagree on purpose. The text area would give 1000 / 130 = 7, so a width of
  // 6 shows that the cell report wins.
  EXPECT_EQ(CellSizeOf(AnswersTo("\x1b[6;13;6t\x1b[4;800;1000t"), size).width, 6);
  // Without a cell report the area is divided by the grid: 1040 / 130 = 8 wide and 800 / 40 = 20
  // high.
  const CellPixels area = CellSizeOf(AnswersTo("\x1b[4;800;1040t"), size);
  EXPECT_EQ(area.width, 8);
  EXPECT_EQ(area.height, 20);
  // The driver's pixels do not divide evenly, and the remainder is dropped: 784 / 130 gives 6 and
  // 524 / 40 gives 13.
  const CellPixels driver = CellSizeOf({}, size);
  EXPECT_EQ(driver.width, 6);
  EXPECT_EQ(driver.height, 13);
  // Zero pixels from the driver mean an unknown size, reported as width 0.
  EXPECT_EQ(CellSizeOf({}, {80, 25, 0, 0}).width, 0);
}

TEST(Capabilities, SizesBeyondWhatATerminalCanHaveAreNotBelievedAndSaidInANote) {
  struct Case {
    const char* what;
    std::string_view answers;
    TerminalSize size;
    int cellWidth;  // the cell size taken; 0 for unknown
    bool noted;
  };
  // A size of zero counts as unknown and gets no note, while one that is too large is dropped with
  // a note. The limit applies to the resulting cell as well: 60000 pixels over 80 columns would be
  // 750 wide. A big screen alone is no reason to refuse: 16000 / 1600 is an ordinary 10.
  const Case cases[] = {
      {"a cell of 9999999x9999999", "\x1b[6;9999999;9999999t\x1b[?62;4c", {80, 25}, 0, true},
      {"a cell of 1000x2000", "\x1b[6;2000;1000t\x1b[?62;4c", {80, 25}, 0, true},
      {"a cell of 0x0", "\x1b[6;0;0t\x1b[?62;4c", {80, 25}, 0, false},
      {"the largest cell believed", "\x1b[6;128;64t\x1b[?62;4c", {80, 25}, 64, false},
      {"a text area of 9999999 pixels", "\x1b[4;9999999;9999999t\x1b[?62;4c", {80, 25}, 0, true},
      {"a text area that makes a huge cell", "\x1b[4;60000;60000t\x1b[?62;4c", {80, 25}, 0, true},
      {"the driver's 65535x65535 pixels", "\x1b[?62;4c", {80, 25, 65535, 65535}, 0, true},
      {"the driver's size of a 16000x9000 screen",
       "\x1b[?62;4c",
       {1600, 450, 16000, 9000},
       10,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalAnswers answers = AnswersTo(c.answers);
    std::string note;
    const CellPixels cell = CellSizeOf(answers, c.size, &note);
    EXPECT_EQ(cell.width, c.cellWidth);
    // A note can come from either step: gathering the answers fills answers.notes, and working out
    // the cell size fills note.
    EXPECT_EQ(!answers.notes.empty() || !note.empty(), c.noted) << note;
    EXPECT_LE(answers.areaWidth, kMaxAreaSide);
    // Automatic output: graphics only with a cell size believed.
    const OutputChoice choice = ChooseOutput(host::TerminalOutput::Automatic, answers,
                                             cell.width > 0, nullptr, "xterm", 256);
    // Every reply in the table announces sixel, so the cell size alone decides between sixel and
    // text.
    EXPECT_EQ(choice.kind == OutputKind::Sixel, cell.width > 0);
  }
  // Sixel limits and colour counts out of range are no limits at all.
  const TerminalAnswers odd = AnswersTo(
      "\x1b[?2;0;99999999;99999999S\x1bP1+r636f6c6f7273=393939393939393939\x1b\\\x1b[?62c");
  EXPECT_EQ(odd.sixelWidth, 0);
  EXPECT_EQ(odd.colours, 0);
}

}  // namespace
}  // namespace terminal
