// SPDX-License-Identifier: MIT
// The video hardware as the program works it: port and memory access, the text buffer at
// segment 0xB800, font memory plane 2, the DAC, the retrace bit, the cursor service and the
// interrupt flag. All of it acts on the current machine.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Raw hardware access.
std::uint8_t PortIn(std::uint16_t port);  // costs one port read of program time
void PortOut(std::uint16_t port, std::uint8_t value);
void PortOutWord(std::uint16_t port, std::uint16_t value);  // low byte to port, high to port + 1
std::uint8_t MemoryRead(std::uint16_t segment, std::uint16_t offset);
void MemoryWrite(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void DisableInterrupts();
void EnableInterrupts();

// The text buffer: offsets 0-3999 of segment 0xB800 (see CellOffset).
std::uint8_t PeekText(int offset);
void PokeText(int offset, std::uint8_t value);
void CopyToTextBuffer(const std::uint8_t* source, int offset, int count);
void CopyFromTextBuffer(std::uint8_t* destination, int offset, int count);

// Returns just after a vertical retrace ends: reads 0x3DA until bit 3 is 1, then until it is 0.
void WaitVerticalRetrace();
// Reads 0x3DA until five reads in a row show bit 3 = 0.
void WaitOutOfRetrace();

void ReadDacEntry(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
void WriteDacEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// 16 scan lines of a code in font memory, with interrupts held off for the access.
void ReadGlyph(std::uint8_t code, GlyphBitmap& glyph);
void WriteGlyph(std::uint8_t code, const GlyphBitmap& glyph);

// Video BIOS: interrupt 0x10.
void SetCursorShape(std::uint16_t cx);  // AH = 1
void HideCursor();                      // CX = 0x2607
void ShowCursor();                      // CX = 0x0506
std::uint8_t CurrentVideoMode();        // AH = 0x0F
void SetVideoMode(std::uint8_t mode);   // AH = 0
// AX = 0x1003: attribute bit 7 blinks (true, the power-on meaning) or brightens the background.
void SetBlinkAttribute(bool blink);
// AX = 0x1007: the DAC entry that text colour `colour` (0-15) shows.
std::uint8_t ReadPaletteRegister(std::uint8_t colour);
// AX = 0x1000: text colour `colour` (0-15) shows DAC entry `entry` (0-63).
void SetPaletteRegister(std::uint8_t colour, std::uint8_t entry);

// The character generator as a program that shows other character sizes works it (the
// magazine never does).
// AX = 0x1100: `count` glyphs of `height` scan lines (1-32), `height` bytes each in `glyphs`,
// from code `first` into font map `map` (0-7), with interrupts held off for the access.
void LoadFontMap(int map, int first, int count, int height, const std::uint8_t* glyphs);
// The activating half of AX = 0x1110: characters `lines` scan lines tall (1-32), written to
// the CRTC's maximum scan line register; 400 / `lines` rows show.
void SetCharacterHeight(int lines);
// AX = 0x1103: the font maps (0-7) of characters whose attribute has bit 3 set and clear.
void SetCharacterMaps(int bitSet, int bitClear);
// Sequencer clocking mode bit 0 (with the sequencer held in reset meanwhile): characters 8
// or 9 dots wide, a picture 640 or 720 dots wide.
void SetCharacterWidth(int dots);
// The monitor's shape: square pixels or the 4:3 tube (see VgaAdapter::SetSquarePixels).
void SetSquarePixels(bool square);
