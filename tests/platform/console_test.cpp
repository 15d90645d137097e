// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machine_fixture.h"
#include "platform/runtime.h"
#include "platform/video.h"

namespace {

// Drives an emulated PC's text console through the platform's free functions and checks the
// outcome in screen cells, cursor position and machine state. Tests built on the fixture start
// with attribute 0x07 current and a cleared window; keys go in through QueueKey and come back
// through KeyAvailable and ReadKeyCode. Screen, cursor, key buffer and clock all belong to one
// machine, so tests that loop over cases clear or drain what the last round left. Cursor results
// are screen positions counted from 1, while GotoCell counts from the window's corner.
class ConsoleTest : public MachineTest {
 protected:
  // InitConsole goes first because it takes its attribute from the cell under the cursor; setting
  // the colours afterwards gives 0x07 whatever that cell held.
  void SetUp() override {
    InitConsole();
    SetTextBackground(0);
    SetTextColor(7);
    ClearWindow();
  }
};

TEST_F(ConsoleTest, InitTakesTheAttributeUnderTheCursorWithoutBlink) {
  // A cell is a character byte followed by its attribute byte, hence the + 1. Cell 4 * 80 starts
  // the fifth row, and 0x9E without its blink bit 0x80 is 0x1E.
  PokeText(CellOffset(1, 5) + 1, 0x9E);
  machine().vga().SetCursorCell(4 * 80);
  InitConsole();
  EXPECT_EQ(CurrentAttribute(), 0x1E);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 5);
}

TEST_F(ConsoleTest, TextColourAndBackground) {
  struct Case {
    int colour;
    std::uint8_t expected;
  };
  SetTextBackground(3);
  // The background fills bits 4-6, the colour's low four bits fill bits 0-3, and a colour of 16 or
  // more sets blink, bit 7. So 138 (0x8A) on background 3 gives 0x80 + 0x30 + 0x0A = 0xBA. The
  // last case leaves blink off again for the check below.
  for (const Case& c : {Case{138, 0xBA}, Case{7, 0x37}, Case{16, 0xB0}, Case{15, 0x3F}}) {
    SetTextColor(c.colour);
    EXPECT_EQ(CurrentAttribute(), c.expected) << c.colour;
  }
  // The low three bits of 12 are 4, and foreground 15 stays from the last case: 0x4F.
  SetTextBackground(12);  // only 0-7 exist
  EXPECT_EQ(CurrentAttribute(), 0x4F);
}

TEST_F(ConsoleTest, WindowsAndTheirIgnoreRules) {
  SetWindow(3, 8, 78, 21);
  GotoCell(1, 1);
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 8);
  GotoCell(77, 1);  // outside the window's 76 columns: ignored
  EXPECT_EQ(CursorColumn(), 3);
  // The window is 76 columns by 14 rows, so its last cell is column 3 + 75 = 78, row 8 + 13 = 21.
  GotoCell(76, 14);
  EXPECT_EQ(CursorColumn(), 78);
  EXPECT_EQ(CursorRow(), 21);
  // Each rectangle breaks one rule: left below 1, right before left, right past 80, bottom above
  // top, bottom past 25. Such a call changes no edge at all, rather than being trimmed to fit.
  for (auto [l, t, r, b] :
       {std::array{0, 1, 80, 25}, std::array{5, 1, 4, 25}, std::array{1, 1, 81, 25},
        std::array{1, 9, 80, 8}, std::array{1, 1, 80, 26}}) {
    SetWindow(l, t, r, b);
    EXPECT_EQ(machine().console.left, 3);
    EXPECT_EQ(machine().console.bottom, 21);
  }
}

TEST_F(ConsoleTest, OutputWrapsAndScrollsTheWindowAtItsBottomRightCell) {
  SetWindow(11, 5, 20, 6);
  // The window has 20 cells; 19 characters leave the cursor on the last one without scrolling.
  WriteText("0123456789abcdefghi");
  EXPECT_EQ(RowText(5, 11, 20), "0123456789");
  EXPECT_EQ(RowText(6, 11, 20), "abcdefghi ");
  WriteChar('j');  // the bottom-right cell: the window scrolls at once
  EXPECT_EQ(RowText(5, 11, 20), "abcdefghij");
  EXPECT_EQ(RowText(6, 11, 20), "          ");
  EXPECT_EQ(CursorColumn(), 11);
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CharAt(10, 5), ' ');  // outside the window nothing moved
}

TEST_F(ConsoleTest, ControlCodesMoveTheCursor) {
  SetWindow(11, 5, 20, 6);
  // A backspace moves the cursor without erasing. Two of them go from column 14 to 12, where X
  // replaces b and c stays.
  WriteText("abc\b\bX");
  EXPECT_EQ(RowText(5, 11, 13), "aXc");
  WriteText("\r");
  EXPECT_EQ(CursorColumn(), 11);
  WriteText("\b");  // at the left column: stays
  EXPECT_EQ(CursorColumn(), 11);
  WriteText("\n");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 11);
  WriteText("\n");  // at the bottom: scrolls
  EXPECT_EQ(RowText(5, 11, 13), "   ");
  WriteText("\a");
  EXPECT_EQ(machine().beeps, 1u);
}

// Writes as many plain x characters as there are bytes, notes where they land, then expects
// WriteCells to fill the same cells and leave the cursor in the same place.
TEST_F(ConsoleTest, WriteCellsStoresEveryByteAsItsGlyphAndMovesOnLikePlainText) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The case with a zero byte passes its length, since a string built from a bare literal would
  // end at the zero.
  const Case cases[] = {
      {"the control codes", "\a\b\n\r"},
      {"backspaces after text", "ab\b\b\bc"},
      {"line feeds and zero", std::string("\n\n\0z", 4)},
      {"wrapping at the window's edge", "0123456789\b\n"},
      {"into the bottom-right cell", std::string(20, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetWindow(11, 5, 20, 6);
    ClearWindow();
    WriteText(std::string(c.bytes.size(), 'x'));
    const int column = CursorColumn(), row = CursorRow();
    const std::string plain = RowText(5, 11, 20) + RowText(6, 11, 20);
    // Both runs must start from a blank window with the cursor at its top left, or their positions
    // could not be compared.
    ClearWindow();
    // A colour of its own shows that WriteCells stores the current attribute with each byte.
    SetTextColor(3);
    WriteCells(c.bytes);
    SetTextColor(7);
    EXPECT_EQ(CursorColumn(), column);
    EXPECT_EQ(CursorRow(), row);
    // The cells plain text filled hold the bytes (the last of them, when the window scrolled).
    std::string expected = plain;
    // Counts the bytes that scrolled away. Twenty bytes fill the window and scroll it once,
    // leaving 10 x's, so the expected text starts at byte 10; without a scroll it starts at byte
    // 0.
    std::size_t next =
        c.bytes.size() - static_cast<std::size_t>(std::count(plain.begin(), plain.end(), 'x'));
    for (std::size_t cell = 0; cell < plain.size(); ++cell) {
      if (plain[cell] != 'x') continue;
      expected[cell] = c.bytes[next++];
      EXPECT_EQ(AttrAt(11 + static_cast<int>(cell % 10), 5 + static_cast<int>(cell / 10)), 0x03);
    }
    EXPECT_EQ(RowText(5, 11, 20) + RowText(6, 11, 20), expected);
    // The bell code has to appear as a glyph and make no sound.
    EXPECT_EQ(machine().beeps, 0u);
  }
  SetWindow(1, 1, 80, 25);
  EXPECT_EQ(RowText(4), std::string(80, ' '));  // nothing outside the window
  EXPECT_EQ(RowText(7), std::string(80, ' '));
}

TEST_F(ConsoleTest, InsertAndDeleteLineWithinTheWindow) {
  for (int row = 1; row <= 4; ++row) {
    GotoCell(1, row);
    WriteText(std::string(1, static_cast<char>('A' + row - 1)) + "xxxxxxxxxxxx");
  }
  // Columns 1 and 11 lie just outside the window, so the row letters and the last x checked must
  // stay put while the text between them moves.
  SetWindow(2, 1, 10, 4);
  SetTextColor(2);
  GotoCell(1, 2);
  InsertLine();
  EXPECT_EQ(RowText(2, 1, 11), "B         x");
  EXPECT_EQ(RowText(3, 1, 11), "Cxxxxxxxxxx");
  // The inserted line takes the current attribute, not that of the row it displaces.
  EXPECT_EQ(AttrAt(5, 2), 0x02);
  EXPECT_EQ(CursorRow(), 2);
  DeleteLine();
  EXPECT_EQ(RowText(2, 1, 11), "Bxxxxxxxxxx");
  // What InsertLine pushed off the bottom is gone; DeleteLine brings in a blank line there.
  EXPECT_EQ(RowText(4, 1, 11), "D         x");
}

TEST_F(ConsoleTest, ExtendedKeysReadAsZeroThenTheirScanCode) {
  EXPECT_FALSE(KeyAvailable());
  machine().QueueKey({0, 0x3B, false});
  machine().QueueKey({'a', 0x1E, false});
  EXPECT_TRUE(KeyAvailable());
  EXPECT_TRUE(KeyAvailable());  // consumes nothing
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_TRUE(KeyAvailable());  // the pending scan code counts
  EXPECT_EQ(ReadKeyCode(), 0x3B);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_FALSE(KeyAvailable());
}

TEST_F(ConsoleTest, KeysWaitForInterruptsAndForRoomInTheBuffer) {
  DisableInterrupts();
  machine().QueueKey({'x', 0x2D, false});
  EXPECT_FALSE(KeyAvailable());
  EnableInterrupts();
  EXPECT_TRUE(KeyAvailable());
  EXPECT_EQ(ReadKeyCode(), 'x');
  for (int i = 0; i < 40; ++i)
    machine().QueueKey({static_cast<std::uint8_t>('0' + i % 10), 0, false});
  // Delivery stops when the buffer is full. The other keys stay queued and move in as reads make
  // room, so all 40 arrive in order.
  machine().DeliverInput();
  EXPECT_EQ(machine().BufferedKeys(), pc::Machine::kBiosBufferSize);
  std::string read;
  for (int i = 0; i < 40; ++i) read += static_cast<char>(ReadKeyCode());
  EXPECT_EQ(read, "0123456789012345678901234567890123456789");
}

// A person's keys beyond the buffer's room are lost, as on a PC; scripted keys wait for room.
TEST(TypedKeys, UnderTheDropRuleAFullBufferLosesKeys) {
  pc::MachineSettings settings;
  settings.fullBuffer = pc::FullBufferRule::Drop;
  pc::Machine machine(settings);
  pc::MachineScope scope(machine);
  InitConsole();
  // With termination on, the Ctrl-Break presses below would end the program instead of reading as
  // code 3.
  SetBreakTermination(false);
  auto type = [&](const std::string& keys) {
    for (const char c : keys) machine.QueueKey({static_cast<std::uint8_t>(c), 0, false});
  };
  auto readAll = [&] {
    std::string read;
    while (KeyAvailable()) read += static_cast<char>(ReadKeyCode());
    return read;
  };
  // A paste of 40 keys: the first 15 fill the buffer, the rest are lost.
  type("0123456789abcdefghijklmnopqrstuvwxyzABCD");
  EXPECT_EQ(readAll(), "0123456789abcde");
  // Keys held back while interrupts are off count against the same room.
  DisableInterrupts();
  // Only 15 of these 20 keys survive once interrupts are back on.
  type("0123456789abcdefghij");
  EnableInterrupts();
  EXPECT_EQ(machine.BufferedKeys(), pc::Machine::kBiosBufferSize);
  // A Ctrl-Break press waits for room behind them all the same, in its place; a second one
  // while it waits is lost.
  machine.QueueKey({0, 0, true});
  machine.QueueKey({0, 0, true});
  std::string read = readAll();
  EXPECT_EQ(read, "0123456789abcde\x03");
  // Room taken out of the buffer is room for new keys.
  type("xy");
  EXPECT_EQ(readAll(), "xy");
}

TEST_F(ConsoleTest, EveryCtrlBreakPressReadsAsCodeThreeInItsPlaceWhileTerminationIsOff) {
  const pc::KeyStroke brk{0, 0, true}, x{'x', 0x2D, false}, f1{0, 0x3B, false};
  struct Case {
    const char* what;
    std::vector<pc::KeyStroke> typed;
    std::vector<int> read;
  };
  // Fills the buffer exactly, so the press and the key after it must wait outside and still be
  // read in order.
  std::vector<pc::KeyStroke> full(pc::Machine::kBiosBufferSize, x);
  full.push_back(brk);
  full.push_back(x);
  std::vector<int> fullRead(pc::Machine::kBiosBufferSize, 'x');
  fullRead.push_back(3);
  fullRead.push_back('x');
  const Case cases[] = {
      {"a key, then a press", {x, brk}, {'x', 3}},
      {"a press, then a key", {brk, x}, {3, 'x'}},
      {"two presses before either is read", {brk, brk}, {3, 3}},
      {"after an extended key", {f1, brk, x}, {0, 0x3B, 3, 'x'}},
      {"behind a full buffer, waiting for room", full, fullRead},
  };
  SetBreakTermination(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const pc::KeyStroke& key : c.typed) machine().QueueKey(key);
    machine().DeliverInput();
    // The buffer counts keystrokes, not codes: an extended key takes one place but is read as two
    // values.
    EXPECT_EQ(machine().BufferedKeys(), std::min(c.typed.size(), pc::Machine::kBiosBufferSize));
    std::vector<int> read;
    while (KeyAvailable()) read.push_back(ReadKeyCode());
    EXPECT_EQ(read, c.read);
    EXPECT_TRUE(machine().NoKeysWaiting());
  }
  // Output is one of the places where a press can end the program, so this shows that none is
  // still pending.
  WriteText("still running");
}

TEST_F(ConsoleTest, CtrlBreakEndsTheProgramWhileTerminationIsOn) {
  struct Case {
    const char* what;
    std::size_t keysBefore;  // typed before the press, all discarded
    void (*next)();          // what sees the press
  };
  const Case cases[] = {
      {"at console output", 1, [] { WriteText("x"); }},
      {"at a key read, ahead of the keys before it", 1, [] { ReadKeyCode(); }},
      {"at a key read, behind a full buffer", pc::Machine::kBiosBufferSize + 3,
       [] { ReadKeyCode(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous round stopped the program, so console state, including its final words, starts
    // afresh.
    machine().console = {};
    InitConsole();
    SetTextColor(7);
    ClearWindow();
    for (std::size_t i = 0; i < c.keysBefore; ++i) machine().QueueKey({'q', 0x10, false});
    machine().QueueKey({0, 0, true});
    try {
      c.next();
      FAIL() << "did not stop";
    } catch (const pc::ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, 255);
    }
    EXPECT_TRUE(machine().NoKeysWaiting());
    // The x of the first case is never written: the stop comes before the output.
    EXPECT_EQ(RowText(1, 1, 3), "^C ");
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(machine().console.finalWords, "^C\n");
  }
}

TEST_F(ConsoleTest, DelaysAndKeyPollsSpendProgramTime) {
  const std::int64_t t0 = machine().Now();
  for (int i = 0; i < 960; ++i) DelayMs(1);
  EXPECT_EQ(machine().Now() - t0, 960'000);
  DelayMs(0);
  EXPECT_EQ(machine().Now() - t0, 960'000);
  // Each poll costs 50 microseconds, whether or not a key is there: 40284 polls add 2,014,200.
  for (int i = 0; i < 40284; ++i) KeyAvailable();
  EXPECT_EQ(machine().Now() - t0, 960'000 + 40284 * 50);
}

TEST_F(ConsoleTest, RandomNumbersAreEvenlySpreadBelowTheirBound) {
  SeedRandom();
  std::array<int, 12> counts{};
  // Results must lie in 0-11, as they index the array directly.
  for (int i = 0; i < 12000; ++i) ++counts[RandomBelow(12)];
  // Each count has a standard deviation of about 30, so 150 allows five of them and an even
  // generator practically never fails.
  for (int c : counts) EXPECT_NEAR(c, 1000, 150);
}

}  // namespace
