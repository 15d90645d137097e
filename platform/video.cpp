// SPDX-License-Identifier: MIT
#include "platform/video.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

// Turns port, memory and text-buffer calls into operations on the video adapter of the current
// machine, which the helper below looks up; nothing here keeps state of its own. A port read
// advances program time before it samples the adapter, and the retrace waits are built on that
// cost. Font, DAC and register work are fixed sequences of port calls: an index write decides what
// the next data access reaches, so their order matters.
pc::Machine& M() { return pc::CurrentMachine(); }

// Real-mode addressing: the segment counts 16-byte steps, so 0xB800 with offset 0x10 gives
// 0xB8010. Widening before the shift keeps the top four bits.
std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return (static_cast<std::uint32_t>(segment) << 4) + offset;
}

constexpr std::uint16_t kTextSegment = 0xB800;
constexpr std::uint16_t kFontSegment = 0xA000;

}  // namespace

std::uint8_t PortIn(std::uint16_t port) {
  pc::Machine& m = M();
  // Time moves on first, so the value is the one at the end of the read. The retrace waits count
  // on this when they predict a read at Now() plus one read cost.
  m.Poll(pc::kPortReadMicroseconds, pc::PollKind::PortRead);
  return m.vga().ReadPort(port, m.Now());
}

void PortOut(std::uint16_t port, std::uint8_t value) { M().vga().WritePort(port, value); }

void PortOutWord(std::uint16_t port, std::uint16_t value) {
  // The low byte must go first: for an index and data pair it selects the register that the high
  // byte then fills. 0x0402 to port 0x3C4 sends 2 to 0x3C4, then 4 to 0x3C5.
  PortOut(port, static_cast<std::uint8_t>(value & 0xFF));
  PortOut(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint8_t MemoryRead(std::uint16_t segment, std::uint16_t offset) {
  return M().vga().ReadMemory(Linear(segment, offset));
}

void MemoryWrite(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  M().vga().WriteMemory(Linear(segment, offset), value);
}

void DisableInterrupts() { M().SetInterruptsEnabled(false); }
void EnableInterrupts() { M().SetInterruptsEnabled(true); }

std::uint8_t PeekText(int offset) {
  return MemoryRead(kTextSegment, static_cast<std::uint16_t>(offset));
}

void PokeText(int offset, std::uint8_t value) {
  MemoryWrite(kTextSegment, static_cast<std::uint16_t>(offset), value);
}

void CopyToTextBuffer(const std::uint8_t* source, int offset, int count) {
  for (int i = 0; i < count; ++i) PokeText(offset + i, source[i]);
}

void CopyFromTextBuffer(std::uint8_t* destination, int offset, int count) {
  for (int i = 0; i < count; ++i) destination[i] = PeekText(offset + i);
}

namespace {

bool RetraceBit() { return (PortIn(0x3DA) & 0x08) != 0; }

// Reads the status port until bit 3 shows `on`. The reads before the one that can first show
// it only pass program time, so the platform makes them in one step where it may
// (Machine::SkipIdlePolls); the reads and their times are those of reading one by one.
void ReadStatusUntil(bool on) {
  pc::Machine& m = M();
  for (;;) {
    // The earliest moment the next read can sample, since PortIn advances the clock before it
    // looks.
    const std::int64_t first = m.Now() + pc::kPortReadMicroseconds;
    const std::int64_t edge = pc::VideoTiming::NextRetraceEdge(first, on);
    constexpr std::int64_t kRead = pc::kPortReadMicroseconds;
    // Rounds up to count the reads that fall before the edge. With a read cost of 2 and an edge 5
    // after `first`, (5 + 1) / 2 = 3 reads land at 0, 2 and 4, and the fourth is the first that
    // can see the change.
    m.SkipIdlePolls(kRead, (edge - first + kRead - 1) / kRead);
    // A real read still decides. If fewer polls were skipped than asked for, the loop works out
    // the rest from the new time.
    if (RetraceBit() == on) return;
  }
}

}  // namespace

void WaitVerticalRetrace() {
  // Waiting for 1 first makes the second wait end at the close of a retrace. Called during a
  // retrace, it returns at the end of that one.
  ReadStatusUntil(true);
  ReadStatusUntil(false);
}

void WaitOutOfRetrace() {
  // Five reads in a row with bit 3 = 0; a read with bit 3 = 1 restarts the count.
  constexpr std::int64_t kRead = pc::kPortReadMicroseconds;
  pc::Machine& m = M();
  std::int64_t clear = 0;
  while (clear < 5) {
    const std::int64_t first = m.Now() + kRead;
    if (pc::VideoTiming::InVerticalRetrace(first)) {
      ReadStatusUntil(false);
      // The read that ended the wait showed 0, so it is already the first of the five.
      clear = 1;
      continue;
    }
    // The reads before the next retrace show 0 without looking.
    const std::int64_t quiet = (pc::VideoTiming::NextRetraceEdge(first, true) - first) / kRead;
    const std::int64_t wanted = std::min<std::int64_t>(quiet, 5 - clear);
    const std::int64_t made = m.SkipIdlePolls(kRead, wanted);
    clear += made;
    // When the platform skipped fewer reads than wanted, one real read follows: a 1 starts the
    // count again, a 0 adds to it.
    if (made < wanted) clear = RetraceBit() ? 0 : clear + 1;
  }
}

void ReadDacEntry(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  // One index write serves three reads, because the DAC steps through red, green and blue by
  // itself. The reads must stay separate statements in this order.
  PortOut(0x3C7, index);
  red = PortIn(0x3C9);
  green = PortIn(0x3C9);
  blue = PortIn(0x3C9);
}

void WriteDacEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Writing has its own index port, 0x3C8, where reading uses 0x3C7. The three components must
  // follow in order.
  PortOut(0x3C8, index);
  PortOut(0x3C9, red);
  PortOut(0x3C9, green);
  PortOut(0x3C9, blue);
}

namespace {

// Sequencer and graphics controller set so that segment 0xA000 reaches plane 2 directly.
void OpenFontMemory() {
  // Interrupts go off before the first register changes, so that no handler meets the adapter
  // while the text buffer is not mapped as usual.
  DisableInterrupts();
  PortOutWord(0x3C4, 0x0402);  // map mask: plane 2
  PortOutWord(0x3C4, 0x0704);  // memory mode: sequential, no odd/even
  PortOutWord(0x3CE, 0x0204);  // read map select: plane 2
  PortOutWord(0x3CE, 0x0005);  // mode: write mode 0, no odd/even
  PortOutWord(0x3CE, 0x0006);  // miscellaneous: 0xA0000 window, text
}

// The fixed text-mode values, whatever was there before.
void CloseFontMemory() {
  PortOutWord(0x3C4, 0x0302);
  PortOutWord(0x3C4, 0x0304);
  PortOutWord(0x3CE, 0x0004);
  PortOutWord(0x3CE, 0x1005);
  PortOutWord(0x3CE, 0x0E06);
  // Comes last, once text memory is mapped again. Interrupts end up enabled even if the caller had
  // them off.
  EnableInterrupts();
}

}  // namespace

void ReadGlyph(std::uint8_t code, GlyphBitmap& glyph) {
  OpenFontMemory();
  // Glyphs lie 32 bytes apart whatever their height, so code 65 starts at offset 2080. No map
  // offset is added.
  for (int line = 0; line < 16; ++line)
    glyph.lines[static_cast<std::size_t>(line)] =
        MemoryRead(kFontSegment, static_cast<std::uint16_t>(code * 32 + line));
  CloseFontMemory();
}

void WriteGlyph(std::uint8_t code, const GlyphBitmap& glyph) {
  OpenFontMemory();
  // Only the first 16 of the glyph's 32 bytes are written; the others keep their contents.
  for (int line = 0; line < 16; ++line)
    MemoryWrite(kFontSegment, static_cast<std::uint16_t>(code * 32 + line),
                glyph.lines[static_cast<std::size_t>(line)]);
  CloseFontMemory();
}

void LoadFontMap(int map, int first, int count, int height, const std::uint8_t* glyphs) {
  const std::uint32_t base = pc::FontMapOffset(map);
  OpenFontMemory();
  for (int i = 0; i < count; ++i)
    for (int line = 0; line < height; ++line)
      MemoryWrite(kFontSegment, static_cast<std::uint16_t>(base + (first + i) * 32 + line),
                  glyphs[static_cast<std::size_t>(i * height + line)]);
  CloseFontMemory();
}

void SetCharacterHeight(int lines) {
  PortOut(0x3D4, 0x09);
  // The top three bits of this register serve other purposes and are carried over. The height is
  // stored less one: 16 lines with 0x40 kept gives 0x4F.
  const std::uint8_t kept = PortIn(0x3D5) & 0xE0;
  PortOut(0x3D5, static_cast<std::uint8_t>(kept | ((lines - 1) & 0x1F)));
}

void SetCharacterMaps(int bitSet, int bitClear) {
  // Each map number is split: its low two bits sit together and its third bit apart, in bit 4 for
  // `bitClear` and bit 5 for `bitSet`. Maps 5 (set) and 2 (clear) give 2 + 4 + 32 = 0x26.
  const int value = (bitClear & 3) | (bitClear & 4) << 2 | (bitSet & 3) << 2 | (bitSet & 4) << 3;
  PortOutWord(0x3C4, static_cast<std::uint16_t>(value << 8 | 0x03));
}

void SetCharacterWidth(int dots) {
  PortOut(0x3C4, 0x01);
  const std::uint8_t clocking = PortIn(0x3C5);
  PortOutWord(0x3C4, 0x0100);  // synchronous reset
  // Changes bit 0 alone and keeps the other clocking bits read above. A `dots` value other than 8
  // selects nine dots.
  PortOutWord(0x3C4, static_cast<std::uint16_t>(
                         ((dots == 8 ? clocking | 0x01 : clocking & ~0x01) & 0xFF) << 8 | 0x01));
  PortOutWord(0x3C4, 0x0300);  // running again
}

void SetSquarePixels(bool square) { M().vga().SetSquarePixels(square); }

void SetCursorShape(std::uint16_t cx) {
  M().vga().SetCursorShape(static_cast<std::uint8_t>(cx >> 8),
                           static_cast<std::uint8_t>(cx & 0xFF));
}

// The start byte 0x26 has bit 5 set, which turns the cursor off.
void HideCursor() { SetCursorShape(0x2607); }
void ShowCursor() { SetCursorShape(0x0506); }

std::uint8_t CurrentVideoMode() { return M().vga().Mode(); }
void SetVideoMode(std::uint8_t mode) { M().vga().SetMode(mode); }
void SetBlinkAttribute(bool blink) { M().vga().SetBlinkEnabled(blink); }
std::uint8_t ReadPaletteRegister(std::uint8_t colour) {
  return M().vga().attributes().DacIndex(colour);
}
void SetPaletteRegister(std::uint8_t colour, std::uint8_t entry) {
  M().vga().SetPaletteRegister(colour, entry);
}
