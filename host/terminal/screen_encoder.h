// SPDX-License-Identifier: MIT
// Turns pictures into the escape sequences that bring the terminal from what it shows to the
// next picture: only changed cells, cursor jumps only where the next change is not where the
// cursor already stands, colours only when they change, the whole frame inside one
// synchronized update where the terminal has them. Nothing at all when nothing changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/terminal/colours.h"
#include "host/terminal/picture.h"

namespace terminal {

class ScreenEncoder {
 public:
  explicit ScreenEncoder(ColourMode mode) : mode_(mode) { Forget(); }

  void SetSynchronized(bool on) { synchronized_ = on; }
  void SetCursorShapes(bool on) { cursorShapes_ = on; }  // DECSCUSR understood
  // Where the picture's top-left cell lies on the terminal (0-based). Forgets what is shown.
  void SetOrigin(int row, int column);
  // The terminal's contents, cursor and colours are unknown (after a clear or a resize).
  void Forget();

  // Appends what the terminal needs to show `picture`.
  void Encode(const Picture& picture, std::string& out);

 private:
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
  struct Shown {
    char32_t glyph;
    std::uint32_t fg, bg;  // colour keys (see Key); fg kAnyColour for blanks
  };

  ColourMode mode_;
  bool synchronized_ = false;
  bool cursorShapes_ = false;
  int originRow_ = 0, originColumn_ = 0;
  std::array<Shown, kMostCells> shown_{};
  int row_ = -1, column_ = -1;  // terminal cursor in picture cells; -1 unknown
  std::uint32_t fg_ = kUnknown, bg_ = kUnknown;
  int cursorState_ = -1;  // -1 unknown, 0 hidden, 1 shown
  int cursorShape_ = -1;  // -1 unknown, else the DECSCUSR number

  std::uint32_t Key(std::uint32_t rgb, bool foreground) const;
  void MoveTo(int row, int column, std::string& out);
  void SetColours(std::uint32_t fg, std::uint32_t bg, std::string& out);
  void AppendColour(bool foreground, std::uint32_t key, std::string& out) const;
};

}  // namespace terminal
