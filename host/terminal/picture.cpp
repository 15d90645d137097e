// SPDX-License-Identifier: MIT
#include "host/terminal/picture.h"

#include <algorithm>
#include <utility>

#include "host/terminal/block_glyphs.h"
#include "platform/cp437.h"
#include "platform/rom_font.h"
#include "render/colour_numbers.h"
#include "render/text_colours.h"

namespace terminal {

namespace {

// Turns the adapter's text screen into terminal cells. GlyphChooser holds a character and a swap
// flag for each code; Update refreshes the redrawn codes from font memory, and BuildPicture then
// combines these tables with the cell attributes, the blink phase and the cursor registers. Update
// must therefore run after a glyph changes and before the next BuildPicture.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\u00A0'; }

}  // namespace

bool IsRedrawnCode(int code) { return code == 198 || code == 199 || (code >= 211 && code <= 218); }

GlyphChooser::GlyphChooser() {
  for (int code = 0; code < 256; ++code)
    characters_[static_cast<std::size_t>(code)] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
}

void GlyphChooser::Update(const pc::VgaAdapter& vga) {
  for (int code = 0; code < 256; ++code) {
    if (!IsRedrawnCode(code)) continue;
    const std::uint8_t* rows = vga.GlyphRows(code);
    const std::uint8_t* rom = &RomFont[static_cast<std::size_t>(code) * 16];
    BlockChoice choice{Cp437ToUnicode(static_cast<std::uint8_t>(code)), false};
    // A glyph equal to the ROM font's keeps its ordinary character, unswapped, which also undoes
    // an earlier block choice.
    if (!std::equal(rows, rows + 16, rom)) choice = ClosestBlock(rows);
    characters_[static_cast<std::size_t>(code)] = choice.character;
    inverted_[static_cast<std::size_t>(code)] = choice.inverted;
  }
}

void BuildPicture(const pc::VgaAdapter& vga, const GlyphChooser& glyphs, std::int64_t frame,
                  Picture& picture, int mostRows) {
  const render::TextColours colours = render::CurrentTextColours(vga);
  const bool blinkEnabled = vga.attributes().blinkEnabled;
  const bool blinkOn = pc::VideoTiming::CharBlinkOn(frame);
  picture.rows = std::clamp(std::min(render::ScreenOf(vga).rows(), mostRows), 1, kMostRows);
  const int cells = picture.rows * kColumns;
  picture.anyBlinking = false;
  for (int cell = 0; cell < cells; ++cell) {
    const std::uint8_t attr = vga.CellAttr(cell);
    const std::uint8_t code = vga.CellChar(cell);
    char32_t glyph = glyphs.Character(code);
    bool inverted = glyphs.Inverted(code);
    int background = attr >> 4;
    if (blinkEnabled) {
      // Bit 7 now means blinking, not a bright background: attribute 0x9F has background 1 here,
      // but 9 with blinking off.
      background &= 7;
      if ((attr & 0x80) != 0) {
        picture.anyBlinking = true;
        if (!blinkOn) {
          glyph = U' ';
          // Without this, a hidden swapped glyph would fill its cell with the foreground colour.
          inverted = false;
        }
      }
    }
    std::uint32_t fg = colours[attr & 15u], bg = colours[static_cast<std::size_t>(background)];
    if (inverted) std::swap(fg, bg);
    TermCell& out = picture.cells[static_cast<std::size_t>(cell)];
    out.glyph = glyph;
    out.bg = bg;
    // Blanks that differ only in their unseen foreground thus compare equal.
    out.fg = IsBlank(glyph) ? kAnyColour : fg;
  }
  const pc::CrtController& crtc = vga.crtc();
  picture.cursorCell = crtc.CursorCell();
  picture.cursorVisible = crtc.CursorVisible() && crtc.CursorStart() <= crtc.CursorEnd() &&
                          picture.cursorCell >= 0 && picture.cursorCell < cells;
  picture.cursorBlock = crtc.CursorEnd() - crtc.CursorStart() >= 7;
}

}  // namespace terminal
