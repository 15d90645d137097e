// SPDX-License-Identifier: MIT
// What the terminal should show for the adapter's state at a frame: per cell a Unicode
// character and two colours, and the cursor.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga.h"

namespace terminal {

constexpr int kColumns = 80;
constexpr int kRows = 25;      // at power-on, and the least the terminal needs
constexpr int kMostRows = 50;  // the most the adapter shows a program (characters of 8 lines)
constexpr int kCells = kColumns * kRows;
constexpr int kMostCells = kColumns * kMostRows;

// A colour the cell does not show (the foreground of a blank).
constexpr std::uint32_t kAnyColour = 0xFF000000;

struct TermCell {
  char32_t glyph = U' ';
  std::uint32_t fg = kAnyColour;  // 0x00RRGGBB, or kAnyColour
  std::uint32_t bg = 0;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

struct Picture {
  int rows = kRows;  // of `cells` in use, 80 cells each
  std::array<TermCell, kMostCells> cells{};
  bool cursorVisible = false;
  int cursorCell = 0;
  bool cursorBlock = false;  // a block cursor rather than an underline
  bool anyBlinking = false;  // some cell blinks, so blink phases matter
};

// The character shown for a code: its code page 437 character, except that codes the program
// redraws (gauge 198-199, logo 211-218) whose glyph differs from the adapter's own font show
// the block element closest to their glyph, in the cell's colours or swapped.
class GlyphChooser {
 public:
  GlyphChooser();
  // Re-reads the redrawn codes' glyphs from font memory.
  void Update(const pc::VgaAdapter& vga);
  char32_t Character(std::uint8_t code) const { return characters_[code]; }
  // The character is shown with foreground and background swapped.
  bool Inverted(std::uint8_t code) const { return inverted_[code]; }

 private:
  std::array<char32_t, 256> characters_{};
  std::array<bool, 256> inverted_{};
};

// Fills `picture` for `frame` (blinking text is hidden in the off phase of the frame): the
// rows the adapter shows, at most `mostRows` (the terminal's), at most kMostRows.
void BuildPicture(const pc::VgaAdapter& vga, const GlyphChooser& glyphs, std::int64_t frame,
                  Picture& picture, int mostRows = kRows);

// Codes whose glyphs the program draws at run time.
bool IsRedrawnCode(int code);

}  // namespace terminal
