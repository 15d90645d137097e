// SPDX-License-Identifier: MIT
#include "app/viewer_look.h"

#include <algorithm>

#include "platform/dac.h"
#include "platform/rom_font.h"
#include "platform/vga.h"
#include "platform/video.h"
#include "resources/load_font.h"

namespace {

// The start-up font of the magazine, in which its art pieces are first seen.
constexpr std::uint8_t kMagazineFont = 2;

// The DAC entry is found through the palette register, so the colour goes wherever that register
// points at the time of the call; the register must hold its final value first.
void WriteColour(int colour, const std::array<std::uint8_t, 3>& rgb) {
  WriteDacEntry(ReadPaletteRegister(static_cast<std::uint8_t>(colour)), rgb[0], rgb[1], rgb[2]);
}

}  // namespace

void ShowStandardLook() {
  for (int code = 0; code < 256; ++code) {
    GlyphBitmap glyph;
    // Glyphs lie 16 bytes apart in the ROM font: code 65 starts at byte 1040.
    std::copy_n(RomFont.begin() + code * 16, 16, glyph.lines.begin());
    WriteGlyph(static_cast<std::uint8_t>(code), glyph);
  }
  SetCharacterHeight(16);
  SetCharacterWidth(9);
  SetCharacterMaps(0, 0);
  const pc::AttributeController powerOn;
  for (int colour = 0; colour < 16; ++colour)
    SetPaletteRegister(static_cast<std::uint8_t>(colour), powerOn.DacIndex(colour));
  const auto defaults = pc::Dac::TextModeDefaults();
  for (int colour = 0; colour < 16; ++colour)
    WriteColour(colour, defaults[ReadPaletteRegister(static_cast<std::uint8_t>(colour))]);
  SetBlinkAttribute(true);
  SetSquarePixels(false);
}

// Starting from the standard look clears whatever the previous piece changed, so the steps below
// set only the differences.
void ShowPieceLook(const ViewerPiece& piece) {
  ShowStandardLook();
  const int height = piece.fontHeight;
  if (piece.font == PieceFont::Magazine) LoadFont(kMagazineFont);
  // ShowStandardLook has already loaded this font, so loading it again is skipped.
  const bool romFont =
      piece.font == PieceFont::Standard && height == 16 && piece.vgaFont.codePage == 437;
  if (piece.font != PieceFont::Magazine && !romFont && !piece.glyphs.empty()) {
    LoadFontMap(0, 0, 256, height, piece.glyphs.data());
    if (piece.glyphCount == 512) {
      LoadFontMap(1, 0, 256, height, piece.glyphs.data() + 256 * height);
      SetCharacterMaps(1, 0);
    }
  }
  if (height != 16) SetCharacterHeight(height);
  if (piece.cellWidth == 8) SetCharacterWidth(8);
  // This must come before registers 8-15 are pointed at the entries of 0-7; afterwards, writing
  // colours 8-15 would overwrite the first eight.
  if (piece.palette)
    for (int colour = 0; colour < 16; ++colour)
      WriteColour(colour, (*piece.palette)[static_cast<std::size_t>(colour)]);
  // Bit 3 chooses the font: colours 8-15 show as 0-7.
  if (piece.glyphCount == 512)
    for (int colour = 8; colour < 16; ++colour)
      SetPaletteRegister(static_cast<std::uint8_t>(colour),
                         ReadPaletteRegister(static_cast<std::uint8_t>(colour - 8)));
  // With blinking off, attribute bit 7 gives bright backgrounds instead.
  SetBlinkAttribute(!piece.iceColours);
  SetSquarePixels(piece.squarePixels);
}
