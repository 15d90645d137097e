// SPDX-License-Identifier: MIT
// From key presses to the BIOS key strokes the program reads. Pure functions over what a
// desktop or a browser reports (physical key, the layout's name for it, modifiers, typed
// text), so every key and modifier combination can be checked without a display.
//
// The codes are those of the BIOS keyboard service the program calls (the 84-key set):
// combinations that service does not report (Ctrl+Up, Alt+Esc, F11, ...) give nothing.
// Printable characters come from the layout as typed text, so Shift, Caps Lock and dead keys
// work as the user's desktop has them; Alt and Ctrl combinations come from the key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/keys/physical_key.h"
#include "platform/keystroke.h"

namespace keys {

// A key going down.
struct KeyPress {
  PhysicalKey key = PhysicalKey::Unknown;
  // What the layout calls the key: its unshifted character (lower case for letters), or 0 for
  // a key that types none.
  char32_t character = 0;
  std::uint16_t modifiers = 0;  // mods::k... bits
};

enum class KeyAction {
  None,              // the program gets nothing (a modifier, an unreported combination)
  Stroke,            // the program gets `stroke`
  Text,              // the character follows as typed text; see StrokeForText
  TextOrAlt,         // right Alt: AltGr text if the layout gives one, else `stroke` (Alt+key)
  ToggleFullscreen,  // Alt+Enter: the front-end's, not the program's
  Screenshot,        // PrintScreen, or F12 alone: the front-end saves the picture
};

struct KeyMapping {
  KeyAction action = KeyAction::None;
  pc::KeyStroke stroke{};
};

KeyMapping MapKeyPress(const KeyPress& press);

// The stroke for typed text (its first character, UTF-8) from the physical key `key`: the
// character in code page 437 and the key's PC scan code. Nothing for characters the code page
// lacks.
std::optional<pc::KeyStroke> StrokeForText(std::string_view utf8, PhysicalKey key);

// For KeyAction::TextOrAlt: true when the text is just the key's own letter or digit (right
// Alt acted as Alt, as on US layouts), so the Alt stroke applies.
bool TextIsPlainKey(std::string_view utf8, const KeyPress& press);

// The PC scan code of a physical key of the main block or the keypad; 0 for others.
std::uint8_t PcScanCode(PhysicalKey key);

}  // namespace keys
