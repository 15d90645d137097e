// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "platform/video.h"

namespace {

using VgaTest = MachineTest;

TEST_F(VgaTest, FontWindowReachesPlaneTwoOnlyWhileTheFontAccessValuesAreSet) {
  // Text-mode values: segment 0xA000 is outside the mapped window.
  MemoryWrite(0xA000, 65 * 32, 0x5A);
  // A font slot is 32 bytes, so code 65 starts at offset 65 * 32 = 2080. Outside the window the
  // write is dropped and the read gives 0xFF.
  EXPECT_EQ(MemoryRead(0xA000, 65 * 32), 0xFF);
  EXPECT_NE(machine().vga().GlyphRows(65)[0], 0x5A);

  // Each word carries the register index in its low byte and the value in its high byte: 0x0402
  // puts 4 in sequencer register 2, which lets CPU writes reach plane 2 alone.
  PortOutWord(0x3C4, 0x0402);
  PortOutWord(0x3C4, 0x0704);
  PortOutWord(0x3CE, 0x0204);
  PortOutWord(0x3CE, 0x0005);
  PortOutWord(0x3CE, 0x0006);
  MemoryWrite(0xA000, 65 * 32, 0x5A);
  EXPECT_EQ(machine().vga().GlyphRows(65)[0], 0x5A);
  EXPECT_EQ(MemoryRead(0xA000, 65 * 32), 0x5A);
  // Meanwhile the text buffer is not reached through 0xB800.
  const std::uint8_t before = machine().vga().CellChar(0);
  // Character codes live in plane 0, which the map mask now shuts out.
  MemoryWrite(0xB800, 0, 'Q');
  EXPECT_EQ(machine().vga().CellChar(0), before);
}

TEST_F(VgaTest, AfterAGlyphAccessTheTextBufferReadsAndWritesNormally) {
  GlyphBitmap glyph;
  glyph.lines = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The glyph calls must leave the text-mode register values behind them; if the font access
  // values stayed set, the cell checks below would fail.
  WriteGlyph(200, glyph);
  GlyphBitmap back;
  ReadGlyph(200, back);
  EXPECT_EQ(back, glyph);
  EXPECT_TRUE(machine().InterruptsEnabled());

  // Column 3 of row 2 is cell 82; its code byte comes first and its attribute byte right after it.
  PokeText(CellOffset(3, 2), 'K');
  PokeText(CellOffset(3, 2) + 1, 0x1E);
  EXPECT_EQ(PeekText(CellOffset(3, 2)), 'K');
  EXPECT_EQ(PeekText(CellOffset(3, 2) + 1), 0x1E);
  EXPECT_EQ(machine().vga().CellChar(82), 'K');
  EXPECT_EQ(machine().vga().CellAttr(82), 0x1E);
  // Bytes 16-31 of the slot are never touched.
  EXPECT_EQ(machine().vga().GlyphRows(200)[16], 0);
}

TEST_F(VgaTest, DacAutoIncrementsAfterEachTripleAndKeepsSixBits) {
  PortOut(0x3C8, 10);
  // Six writes fill entries 10 and 11 from one index write. Only the low six bits are kept: 0x44
  // becomes 4, 0x45 becomes 5 and 0xFF becomes 63.
  for (std::uint8_t v : {1, 2, 3, 0x44, 0x45, 0xFF}) PortOut(0x3C9, v);
  std::uint8_t r, g, b;
  ReadDacEntry(10, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::uint8_t, 3>{1, 2, 3}));
  ReadDacEntry(11, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::uint8_t, 3>{4, 5, 63}));
  // The read index runs on the same way.
  PortOut(0x3C7, 10);
  // These three reads use up entry 10, so the next one gives the red of entry 11.
  for (int i = 0; i < 3; ++i) PortIn(0x3C9);
  EXPECT_EQ(PortIn(0x3C9), 4);
}

TEST_F(VgaTest, PowerOnStateIsTheStandardTextMode) {
  const auto& dac = machine().vga().dac().entries;
  EXPECT_EQ(dac[1], (pc::Dac::Entry{0, 0, 42}));
  EXPECT_EQ(dac[5], (pc::Dac::Entry{42, 0, 42}));
  EXPECT_EQ(dac[20], (pc::Dac::Entry{42, 21, 0}));
  EXPECT_EQ(dac[56], (pc::Dac::Entry{21, 21, 21}));
  EXPECT_EQ(dac[63], (pc::Dac::Entry{63, 63, 63}));
  EXPECT_EQ(dac[64], (pc::Dac::Entry{0, 0, 0}));
  const auto& attr = machine().vga().attributes();
  // The colours do not map straight onto the DAC: 6 goes to entry 20, the brown checked above, and
  // 8-15 go to 56-63.
  const int expected[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(attr.DacIndex(c), expected[c]);
  EXPECT_TRUE(attr.blinkEnabled);
  EXPECT_TRUE(machine().vga().crtc().CursorVisible());
  EXPECT_EQ(CurrentVideoMode(), 3);
  EXPECT_EQ(RowText(4, 1, 16), "C:\\KORVAN>korvan");
}

TEST_F(VgaTest, CursorServiceSetsShapeAndVisibility) {
  HideCursor();
  EXPECT_FALSE(machine().vga().crtc().CursorVisible());
  ShowCursor();
  EXPECT_TRUE(machine().vga().crtc().CursorVisible());
  EXPECT_EQ(machine().vga().crtc().CursorStart(), 5);
  EXPECT_EQ(machine().vga().crtc().CursorEnd(), 6);
}

TEST_F(VgaTest, RetraceBitFollowsTheSeventyHertzFrame) {
  using pc::VideoTiming;
  // 449 lines of 31.78 us; lines 412 and 413 are the vertical sync.
  EXPECT_NEAR(
      1e6 / static_cast<double>(VideoTiming::FrameStart(1000) - VideoTiming::FrameStart(0)) * 1000,
      70.086, 0.01);
  // Adds one for each microsecond spent in the sync: two lines of 31.78 us make 63.6, and the
  // tolerance takes up the rounding at both ends.
  int retraceMicroseconds = 0;
  for (std::int64_t t = 0; t < VideoTiming::FrameStart(1); ++t)
    retraceMicroseconds += VideoTiming::InVerticalRetrace(t);
  EXPECT_NEAR(retraceMicroseconds, 64, 2);
}

TEST_F(VgaTest, StatusRegisterPhasesFallOnTheirLinesOfTheFrame) {
  // Frames of 449 lines of 900 dots at 28.322 MHz; the first 720 dots of lines 0-399 are
  // shown, lines 412-413 are the vertical sync. A time is taken just at or after the dot.
  struct Case {
    int frame, line, dot;
    std::uint8_t status;  // bit 0 display blanked, bit 3 vertical retrace
  } const cases[] = {
      {0, 0, 100, 0x00},   {0, 399, 100, 0x00},  {0, 399, 750, 0x01},  {0, 400, 100, 0x01},
      {0, 405, 400, 0x01}, {0, 411, 860, 0x01},  {0, 412, 0, 0x09},    {0, 412, 400, 0x09},
      {0, 413, 860, 0x09}, {0, 414, 0, 0x01},    {0, 448, 860, 0x01},  {1, 0, 0, 0x00},
      {1, 412, 400, 0x09}, {70, 413, 400, 0x09}, {70, 414, 400, 0x01},
  };
  for (const Case& c : cases) {
    // Counted in 64 bits, since frame 70 begins past 28 million dots and the product with 1000
    // below would overflow 32.
    const std::int64_t dot = std::int64_t{c.frame} * 449 * 900 + c.line * 900 + c.dot;
    const std::int64_t microseconds = (dot * 1000 + 28'322 - 1) / 28'322;
    EXPECT_EQ(machine().vga().ReadPort(0x3DA, microseconds), c.status)
        << "frame " << c.frame << " line " << c.line << " dot " << c.dot;
  }
}

TEST_F(VgaTest, WaitOutOfRetraceOutsideRetraceTakesExactlyFiveReads) {
  // The count of five holds only when the wait starts outside the retrace, so that is checked
  // first.
  ASSERT_FALSE(pc::VideoTiming::InVerticalRetrace(machine().Now()));
  const std::int64_t before = machine().Now();
  WaitOutOfRetrace();
  EXPECT_EQ(machine().Now() - before, 5 * pc::kPortReadMicroseconds);
}

TEST_F(VgaTest, WaitVerticalRetraceReturnsJustAfterARetraceEnds) {
  WaitVerticalRetrace();
  const std::int64_t t = machine().Now();
  EXPECT_FALSE(pc::VideoTiming::InVerticalRetrace(t));
  // Still in the retrace 2 us earlier: the wait returned at the end of the sync, not somewhere
  // later in the frame.
  EXPECT_TRUE(pc::VideoTiming::InVerticalRetrace(t - 2));
  WaitVerticalRetrace();
  // A second wait started just after a sync runs to the end of the next one, a whole frame: 449 *
  // 900 dots at 28.322 MHz are 14268 us.
  EXPECT_NEAR(static_cast<double>(machine().Now() - t), 14268, 2);
}

}  // namespace
