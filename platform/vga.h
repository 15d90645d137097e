// SPDX-License-Identifier: MIT
// The emulated VGA adapter in colour text mode: display memory planes, the sequencer,
// graphics-controller, CRT-controller and attribute blocks, the DAC, and the status register
// whose retrace bit follows the time within the 70 Hz frame.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/clock.h"
#include "platform/dac.h"

namespace pc {

// 720x400 at 70 Hz: a 28.322 MHz dot clock, 900 dots a line, 449 lines a frame.
struct VideoTiming {
  static constexpr std::int64_t kDotsPerSecond = 28'322'000;
  static constexpr std::int64_t kDotsPerLine = 900;
  static constexpr std::int64_t kVisibleDots = 720;
  static constexpr std::int64_t kLinesPerFrame = 449;
  static constexpr std::int64_t kVisibleLines = 400;
  static constexpr std::int64_t kRetraceFirstLine = 412;  // vertical sync: lines 412-413
  static constexpr std::int64_t kRetraceLines = 2;
  static constexpr std::int64_t kDotsPerFrame = kDotsPerLine * kLinesPerFrame;
  static constexpr int kCharBlinkFrames = 16;   // character blink toggles every 16 frames
  static constexpr int kCursorBlinkFrames = 8;  // the cursor every 8

  static std::int64_t DotAt(std::int64_t microseconds) {
    return microseconds * (kDotsPerSecond / 1000) / 1000;
  }
  static std::int64_t FrameAt(std::int64_t microseconds) {
    return DotAt(microseconds) / kDotsPerFrame;
  }
  // Program time (us) at which frame `frame` begins; the inverse of FrameAt, rounded up.
  static std::int64_t FrameStart(std::int64_t frame) { return TimeOfDot(frame * kDotsPerFrame); }
  static bool InVerticalRetrace(std::int64_t microseconds) {
    const std::int64_t line = (DotAt(microseconds) % kDotsPerFrame) / kDotsPerLine;
    return line >= kRetraceFirstLine && line < kRetraceFirstLine + kRetraceLines;
  }
  // The first program time at or after `microseconds` at which InVerticalRetrace is `on`.
  static std::int64_t NextRetraceEdge(std::int64_t microseconds, bool on) {
    constexpr std::int64_t kFirstDot = kRetraceFirstLine * kDotsPerLine;
    constexpr std::int64_t kEndDot = (kRetraceFirstLine + kRetraceLines) * kDotsPerLine;
    if (InVerticalRetrace(microseconds) == on) return microseconds;
    const std::int64_t dot = DotAt(microseconds);
    const std::int64_t frameDot = dot - dot % kDotsPerFrame;
    std::int64_t target = frameDot + (on ? kFirstDot : kEndDot);
    if (target <= dot) target += kDotsPerFrame;
    return TimeOfDot(target);
  }
  // The first program time whose dot is at or after `dot`.
  static std::int64_t TimeOfDot(std::int64_t dot) {
    return (dot * 1000 + kDotsPerSecond / 1000 - 1) / (kDotsPerSecond / 1000);
  }
  // Blink phases by frame: true while blinking text shows its foreground, and while the
  // cursor is drawn.
  static bool CharBlinkOn(std::int64_t frame) { return (frame / kCharBlinkFrames) % 2 == 0; }
  static bool CursorBlinkOn(std::int64_t frame) { return (frame / kCursorBlinkFrames) % 2 == 0; }

  // The time whose frame a front-end shows now. Program time while the program runs (it may
  // be ahead of the wall clock by up to the real clock's run-ahead); the wall clock while the
  // program waits, in a delay that ends later or for a key behind it, so blink phases move on.
  static std::int64_t DisplayTime(std::int64_t programTime, std::int64_t wallTime) {
    if (programTime > wallTime + RealClock::kMaxAhead) return wallTime;
    return programTime > wallTime ? programTime : wallTime;
  }
};

struct Sequencer {
  std::uint8_t index = 0;
  std::array<std::uint8_t, 5> regs{0x03, 0x00, 0x03, 0x00, 0x02};  // text-mode values
  std::uint8_t MapMask() const { return regs[2] & 0x0F; }
  bool OddEven() const { return (regs[4] & 0x04) == 0; }
  // Clocking mode (index 1) bit 0: characters 8 dots wide instead of 9.
  bool EightDotCharacters() const { return (regs[1] & 0x01) != 0; }
  // Character map select (index 3): the font map (0-7) of characters whose attribute has
  // bit 3 set (map A: bits 5, 3, 2) and clear (map B: bits 4, 1, 0).
  int CharacterMapA() const { return ((regs[3] >> 2) & 3) | ((regs[3] >> 3) & 4); }
  int CharacterMapB() const { return (regs[3] & 3) | ((regs[3] >> 2) & 4); }
};

// Where font map `map` (0-7) lies in plane 2: maps 0-3 at 16 KiB steps, 4-7 8 KiB above them.
// A map holds 256 glyphs in 32-byte slots.
constexpr std::uint32_t FontMapOffset(int map) {
  return static_cast<std::uint32_t>((map & 3) * 0x4000 + ((map >> 2) & 1) * 0x2000);
}

struct GraphicsController {
  std::uint8_t index = 0;
  std::array<std::uint8_t, 9> regs{0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF};
  std::uint8_t ReadMap() const { return regs[4] & 0x03; }
  bool OddEvenRead() const { return (regs[5] & 0x10) != 0; }
  std::uint8_t MemoryMap() const { return (regs[6] >> 2) & 0x03; }
};

struct CrtController {
  std::uint8_t index = 0;
  std::array<std::uint8_t, 25> regs{};
  CrtController() {
    regs[0x09] = 0x4F;  // maximum scan line: 16-line characters (and line compare bit 9)
    regs[0x0A] = 0x0D;  // cursor start scan line
    regs[0x0B] = 0x0E;  // cursor end scan line
  }
  // Scan lines of a character row: the maximum scan line register's bits 0-4, plus one.
  int CharacterHeight() const { return (regs[0x09] & 0x1F) + 1; }
  bool CursorVisible() const { return (regs[0x0A] & 0x20) == 0; }
  int CursorStart() const { return regs[0x0A] & 0x1F; }
  int CursorEnd() const { return regs[0x0B] & 0x1F; }
  int CursorCell() const { return (regs[0x0E] << 8) | regs[0x0F]; }
};

struct AttributeController {
  // Colour-to-DAC mapping of text mode and the blink switch of mode control bit 3.
  std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  bool blinkEnabled = true;
  std::uint8_t DacIndex(int colour) const { return palette[static_cast<std::size_t>(colour & 15)]; }
};

class VgaAdapter {
 public:
  static constexpr std::uint32_t kPlaneSize = 65536;

  VgaAdapter();

  // CPU access to the memory window at linear address 0xA0000-0xBFFFF, through the
  // sequencer and graphics-controller settings in force. Outside the mapped window
  // writes are lost and reads give 0xFF.
  std::uint8_t ReadMemory(std::uint32_t address) const;
  void WriteMemory(std::uint32_t address, std::uint8_t value);

  // Port access. `microseconds` is program time, for the status register.
  std::uint8_t ReadPort(std::uint16_t port, std::int64_t microseconds);
  void WritePort(std::uint16_t port, std::uint8_t value);

  // Video BIOS services.
  void SetCursorShape(std::uint8_t startRegister, std::uint8_t endRegister);
  void SetCursorCell(int cell);
  void SetMode(std::uint8_t mode);  // any mode becomes 80x25 colour text (mode 3)
  // Attribute bit 7: blink (the power-on meaning) or a bright background (iCE colours).
  void SetBlinkEnabled(bool enabled);
  // Palette register `colour` (0-15) shows DAC entry `entry` (0-63).
  void SetPaletteRegister(int colour, std::uint8_t entry);
  // The monitor's shape: square pixels, the picture at its own proportions (true), or the
  // 4:3 tube a VGA monitor fills whatever the mode (false, at power-on). Not a register of
  // the adapter: the front-ends show the picture in this shape.
  void SetSquarePixels(bool square);
  bool squarePixels() const { return squarePixels_; }
  std::uint8_t Mode() const { return mode_; }

  // Direct views for front-ends, dumps and tests; they bypass the CPU window.
  std::uint8_t CellChar(int cell) const { return planes_[0][static_cast<std::size_t>(cell) * 2]; }
  std::uint8_t CellAttr(int cell) const { return planes_[1][static_cast<std::size_t>(cell) * 2]; }
  void SetCell(int cell, std::uint8_t ch, std::uint8_t attr);
  const std::uint8_t* GlyphRows(int code) const {
    return &planes_[2][static_cast<std::size_t>(code) * 32];
  }
  // The 32-byte slot of `code` in font map `map` (0-7).
  const std::uint8_t* GlyphRows(int map, int code) const {
    return &planes_[2][FontMapOffset(map) + static_cast<std::size_t>(code) * 32];
  }
  void SetGlyphRows(int code, const std::uint8_t rows[16]);
  const Dac& dac() const { return dac_; }
  Dac& dac() { return dac_; }
  const CrtController& crtc() const { return crtc_; }
  const Sequencer& sequencer() const { return seq_; }
  const GraphicsController& graphics() const { return gc_; }
  const AttributeController& attributes() const { return attr_; }

  // Increases with every change that can alter the picture (text, font, DAC, cursor).
  std::uint64_t changes() const { return changes_; }
  // Increases with every write to display memory (text, attributes, font).
  std::uint64_t memoryChanges() const { return memoryChanges_; }

 private:
  // The four planes in one block of zeroed memory, which the system hands out as untouched
  // pages: only the parts that text mode uses (text, attributes, font) take memory.
  struct FreeMemory {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t[], FreeMemory> memory_;
  std::array<std::uint8_t*, 4> planes_{};
  Sequencer seq_;
  GraphicsController gc_;
  CrtController crtc_;
  AttributeController attr_;
  Dac dac_;
  std::uint8_t mode_ = 3;
  bool squarePixels_ = false;
  std::uint64_t changes_ = 0;
  std::uint64_t memoryChanges_ = 0;

  bool MapAddress(std::uint32_t address, std::uint32_t& offset) const;
};

}  // namespace pc
