// From keyboard events to the BIOS key strokes the program reads. Pure functions over what
// SDL reports (physical key, layout key, modifiers, typed text), so every key and modifier
// combination can be checked without a display.
//
// The codes are those of the BIOS keyboard service the program calls (the 84-key set):
// combinations that service does not report (Ctrl+Up, Alt+Esc, F11, ...) give nothing.
// Printable characters come from the layout through SDL_TEXTINPUT, so Shift, Caps Lock and
// dead keys work as the user's desktop has them; Alt and Ctrl combinations come from the key.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keystroke.h"

namespace window {

// A key going down, as SDL_KEYDOWN reports it.
struct KeyPress {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;  // the physical key
  SDL_Keycode key = SDLK_UNKNOWN;                // what the layout calls it
  std::uint16_t modifiers = KMOD_NONE;           // SDL_Keymod bits
};

enum class KeyAction {
  None,              // the program gets nothing (a modifier, an unreported combination)
  Stroke,            // the program gets `stroke`
  Text,              // the character follows as SDL_TEXTINPUT; see StrokeForText
  TextOrAlt,         // right Alt: AltGr text if the layout gives one, else `stroke` (Alt+key)
  ToggleFullscreen,  // Alt+Enter: the window's, not the program's
};

struct KeyMapping {
  KeyAction action = KeyAction::None;
  pc::KeyStroke stroke{};
};

KeyMapping MapKeyPress(const KeyPress& press);

// The stroke for typed text (the first character of SDL_TEXTINPUT's UTF-8) from the key
// `scancode`: the character in code page 437 and the key's PC scan code. Nothing for
// characters the code page lacks.
std::optional<pc::KeyStroke> StrokeForText(std::string_view utf8, SDL_Scancode scancode);

// For KeyAction::TextOrAlt: true when the text is just the key's own letter or digit (right
// Alt acted as Alt, as on US layouts), so the Alt stroke applies.
bool TextIsPlainKey(std::string_view utf8, const KeyPress& press);

// The PC scan code of a physical key of the main block or the keypad; 0 for others.
std::uint8_t PcScanCode(SDL_Scancode scancode);

}  // namespace window
