// SPDX-License-Identifier: MIT
#include "platform/vga.h"

#include <new>

namespace pc {

// Emulates the adapter's memory window, ports and BIOS services over four 64 KiB planes and a set
// of register blocks. An index port selects the register that its data port then reads or writes,
// and the sequencer and graphics controller values decide which plane ReadMemory and WriteMemory
// reach. SetCell and SetGlyphRows bypass that routing: characters lie in plane 0, attributes in
// plane 1, glyphs in plane 2. Writes to the planes raise both change counters, while register
// changes that affect the picture raise only changes_.
VgaAdapter::VgaAdapter() {
  memory_.reset(static_cast<std::uint8_t*>(std::calloc(planes_.size(), kPlaneSize)));
  if (memory_ == nullptr) throw std::bad_alloc();
  for (std::size_t p = 0; p < planes_.size(); ++p) planes_[p] = memory_.get() + p * kPlaneSize;
  dac_.entries = Dac::TextModeDefaults();
}

bool VgaAdapter::MapAddress(std::uint32_t address, std::uint32_t& offset) const {
  // Indexed by the graphics controller's memory map field. The reset value 0x0E of register 6
  // gives (0x0E >> 2) & 3 = 3, the 32 KiB window at 0xB8000.
  static constexpr std::uint32_t kBase[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
  static constexpr std::uint32_t kSize[4] = {0x20000, 0x10000, 0x8000, 0x8000};
  const std::uint8_t map = gc_.MemoryMap();
  if (address < kBase[map] || address >= kBase[map] + kSize[map]) return false;
  // The 128 KiB window is twice a plane, so its upper half wraps: 0xB0005 gives offset 5 again.
  offset = (address - kBase[map]) & (kPlaneSize - 1);
  return true;
}

std::uint8_t VgaAdapter::ReadMemory(std::uint32_t address) const {
  std::uint32_t offset = 0;
  if (!MapAddress(address, offset)) return 0xFF;
  if (gc_.OddEvenRead()) {
    // Address bit 0 takes the place of the read map's low bit. With read map 0, offset 3 reads
    // plane 1 at offset 2.
    const std::uint8_t plane = static_cast<std::uint8_t>((gc_.ReadMap() & 2) | (offset & 1));
    return planes_[plane][offset & ~1u];
  }
  return planes_[gc_.ReadMap()][offset];
}

void VgaAdapter::WriteMemory(std::uint32_t address, std::uint8_t value) {
  std::uint32_t offset = 0;
  if (!MapAddress(address, offset)) return;
  const std::uint8_t mask = seq_.MapMask();
  // Even addresses go to plane 0 and odd ones to plane 1, so 0xB8003 lands in plane 1 at offset 2,
  // the attribute of cell 1. Plane 2, and with it the font, can be written only through the other
  // branch.
  if (seq_.OddEven()) {
    const std::uint32_t plane = offset & 1;
    if (mask & (1u << plane)) planes_[plane][offset & ~1u] = value;
  } else {
    for (std::uint32_t plane = 0; plane < 4; ++plane)
      if (mask & (1u << plane)) planes_[plane][offset] = value;
  }
  ++changes_;
  ++memoryChanges_;
}

std::uint8_t VgaAdapter::ReadPort(std::uint16_t port, std::int64_t microseconds) {
  switch (port) {
    case 0x3C4:
      return seq_.index;
    case 0x3C5:
      // The index port stores whatever value it is given, so the range is checked at each data
      // access.
      return seq_.index < seq_.regs.size() ? seq_.regs[seq_.index] : 0xFF;
    case 0x3CE:
      return gc_.index;
    case 0x3CF:
      return gc_.index < gc_.regs.size() ? gc_.regs[gc_.index] : 0xFF;
    case 0x3D4:
      return crtc_.index;
    case 0x3D5:
      return crtc_.index < crtc_.regs.size() ? crtc_.regs[crtc_.index] : 0xFF;
    case 0x3C7:
      return dac_.readComponent == 0 ? 0x03 : 0x00;  // DAC state
    case 0x3C8:
      return dac_.writeIndex;
    case 0x3C9:
      return dac_.ReadData();
    case 0x3DA: {
      const std::int64_t dot = VideoTiming::DotAt(microseconds) % VideoTiming::kDotsPerFrame;
      const std::int64_t line = dot / VideoTiming::kDotsPerLine;
      const bool blank = line >= VideoTiming::kVisibleLines ||
                         dot % VideoTiming::kDotsPerLine >= VideoTiming::kVisibleDots;
      const bool retrace = VideoTiming::InVerticalRetrace(microseconds);
      return static_cast<std::uint8_t>((blank ? 0x01 : 0x00) | (retrace ? 0x08 : 0x00));
    }
    default:
      return 0xFF;
  }
}

void VgaAdapter::WritePort(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C4:
      seq_.index = value;
      break;
    case 0x3C5:
      if (seq_.index < seq_.regs.size()) {
        // The clocking mode and character map select change the picture.
        if ((seq_.index == 1 || seq_.index == 3) && seq_.regs[seq_.index] != value) ++changes_;
        seq_.regs[seq_.index] = value;
      }
      break;
    case 0x3CE:
      gc_.index = value;
      break;
    case 0x3CF:
      if (gc_.index < gc_.regs.size()) gc_.regs[gc_.index] = value;
      break;
    case 0x3D4:
      crtc_.index = value;
      break;
    case 0x3D5:
      if (crtc_.index < crtc_.regs.size()) {
        crtc_.regs[crtc_.index] = value;
        ++changes_;
      }
      break;
    case 0x3C7:
      dac_.SetReadIndex(value);
      break;
    case 0x3C8:
      dac_.SetWriteIndex(value);
      break;
    case 0x3C9:
      if (dac_.WriteData(value)) ++changes_;
      break;
    default:
      break;
  }
}

void VgaAdapter::SetBlinkEnabled(bool enabled) {
  attr_.blinkEnabled = enabled;
  ++changes_;
}

void VgaAdapter::SetPaletteRegister(int colour, std::uint8_t entry) {
  attr_.palette[static_cast<std::size_t>(colour & 15)] = entry & 0x3F;
  ++changes_;
}

void VgaAdapter::SetSquarePixels(bool square) {
  if (square == squarePixels_) return;
  squarePixels_ = square;
  ++changes_;
}

void VgaAdapter::SetCursorShape(std::uint8_t startRegister, std::uint8_t endRegister) {
  crtc_.regs[0x0A] = startRegister;
  crtc_.regs[0x0B] = endRegister;
  ++changes_;
}

void VgaAdapter::SetCursorCell(int cell) {
  // Cell 1000 is 0x03E8, stored as 0x03 and 0xE8; CursorCell joins the halves again.
  crtc_.regs[0x0E] = static_cast<std::uint8_t>(cell >> 8);
  crtc_.regs[0x0F] = static_cast<std::uint8_t>(cell & 0xFF);
  ++changes_;
}

void VgaAdapter::SetMode(std::uint8_t mode) {
  (void)mode;
  mode_ = 3;
  seq_ = Sequencer{};
  gc_ = GraphicsController{};
  crtc_ = CrtController{};
  attr_ = AttributeController{};
  dac_.entries = Dac::TextModeDefaults();
  // Only planes 0 and 1 are rewritten, so glyphs loaded into plane 2 survive a mode change, as
  // does the square-pixel setting.
  for (int cell = 0; cell < 2000; ++cell) SetCell(cell, ' ', 0x07);
  ++changes_;
  ++memoryChanges_;
}

void VgaAdapter::SetCell(int cell, std::uint8_t ch, std::uint8_t attr) {
  // Both bytes use the even offset that odd/even addressing produces: cell 5 is offset 10 in each
  // plane, which the CPU sees at 0xB800A and 0xB800B. The cell is not checked and must lie in
  // 0-32767.
  planes_[0][static_cast<std::size_t>(cell) * 2] = ch;
  planes_[1][static_cast<std::size_t>(cell) * 2] = attr;
  ++changes_;
  ++memoryChanges_;
}

// Writes font map 0, where each glyph has a 32-byte slot: code 65 starts at 2080. The slot's last
// 16 bytes keep their old contents.
void VgaAdapter::SetGlyphRows(int code, const std::uint8_t rows[16]) {
  for (int i = 0; i < 16; ++i)
    planes_[2][static_cast<std::size_t>(code) * 32 + static_cast<std::size_t>(i)] = rows[i];
  ++changes_;
  ++memoryChanges_;
}

}  // namespace pc
