// SPDX-License-Identifier: MIT
#include "app/viewer_look.h"

#include <algorithm>

#include "platform/dac.h"
#include "platform/rom_font.h"
#include "platform/video.h"
#include "resources/load_font.h"

namespace {

// The start-up font of the magazine, in which its art pieces are first seen.
constexpr std::uint8_t kMagazineFont = 2;

void WriteColour(int colour, const std::array<std::uint8_t, 3>& rgb) {
  WriteDacEntry(ReadPaletteRegister(static_cast<std::uint8_t>(colour)), rgb[0], rgb[1], rgb[2]);
}

}  // namespace

void ShowStandardLook() {
  for (int code = 0; code < 256; ++code) {
    GlyphBitmap glyph;
    std::copy_n(RomFont.begin() + code * 16, 16, glyph.lines.begin());
    WriteGlyph(static_cast<std::uint8_t>(code), glyph);
  }
  const auto defaults = pc::Dac::TextModeDefaults();
  for (int colour = 0; colour < 16; ++colour)
    WriteColour(colour, defaults[ReadPaletteRegister(static_cast<std::uint8_t>(colour))]);
  SetBlinkAttribute(true);
}

void ShowPieceLook(const ViewerPiece& piece) {
  ShowStandardLook();
  if (piece.font == PieceFont::Magazine) LoadFont(kMagazineFont);
  if (piece.font == PieceFont::Own)
    for (int code = 0; code < 256; ++code)
      WriteGlyph(static_cast<std::uint8_t>(code), piece.glyphs[static_cast<std::size_t>(code)]);
  if (piece.palette)
    for (int colour = 0; colour < 16; ++colour)
      WriteColour(colour, (*piece.palette)[static_cast<std::size_t>(colour)]);
  SetBlinkAttribute(!piece.iceColours);
}
