// SPDX-License-Identifier: MIT
#include "host/web/dom_keys.h"

namespace web {

namespace {

using keys::PhysicalKey;

// Translates a key's code name into a physical key. Letters, digits, keypad digits and function
// keys are worked out as an offset from the first key of their run, and the other names are looked
// up in a table. Nothing is kept between calls, and names must match exactly, case included.
struct Named {
  std::string_view code;
  PhysicalKey key;
};

// Names that follow no numbered pattern. Keypad keys such as NumpadAdd belong here because
// NumberAfter takes at most two characters after the prefix, all of them digits.
constexpr Named kNamed[] = {
    {"Enter", PhysicalKey::Return},
    {"Escape", PhysicalKey::Escape},
    {"Backspace", PhysicalKey::Backspace},
    {"Tab", PhysicalKey::Tab},
    {"Space", PhysicalKey::Space},
    {"Minus", PhysicalKey::Minus},
    {"Equal", PhysicalKey::Equals},
    {"BracketLeft", PhysicalKey::LeftBracket},
    {"BracketRight", PhysicalKey::RightBracket},
    {"Backslash", PhysicalKey::Backslash},
    {"Semicolon", PhysicalKey::Semicolon},
    {"Quote", PhysicalKey::Apostrophe},
    {"Backquote", PhysicalKey::Grave},
    {"Comma", PhysicalKey::Comma},
    {"Period", PhysicalKey::Period},
    {"Slash", PhysicalKey::Slash},
    {"CapsLock", PhysicalKey::CapsLock},
    {"PrintScreen", PhysicalKey::PrintScreen},
    {"ScrollLock", PhysicalKey::ScrollLock},
    {"Pause", PhysicalKey::Pause},
    {"Insert", PhysicalKey::Insert},
    {"Home", PhysicalKey::Home},
    {"PageUp", PhysicalKey::PageUp},
    {"Delete", PhysicalKey::Delete},
    {"End", PhysicalKey::End},
    {"PageDown", PhysicalKey::PageDown},
    {"ArrowRight", PhysicalKey::Right},
    {"ArrowLeft", PhysicalKey::Left},
    {"ArrowDown", PhysicalKey::Down},
    {"ArrowUp", PhysicalKey::Up},
    {"NumLock", PhysicalKey::NumLock},
    {"NumpadDivide", PhysicalKey::KeypadDivide},
    {"NumpadMultiply", PhysicalKey::KeypadMultiply},
    {"NumpadSubtract", PhysicalKey::KeypadMinus},
    {"NumpadAdd", PhysicalKey::KeypadPlus},
    {"NumpadEnter", PhysicalKey::KeypadEnter},
    {"NumpadDecimal", PhysicalKey::KeypadPeriod},
    {"IntlBackslash", PhysicalKey::NonUsBackslash},
    {"ContextMenu", PhysicalKey::Application},
    {"ControlLeft", PhysicalKey::LeftCtrl},
    {"ShiftLeft", PhysicalKey::LeftShift},
    {"AltLeft", PhysicalKey::LeftAlt},
    {"MetaLeft", PhysicalKey::LeftGui},
    {"ControlRight", PhysicalKey::RightCtrl},
    {"ShiftRight", PhysicalKey::RightShift},
    {"AltRight", PhysicalKey::RightAlt},
    {"MetaRight", PhysicalKey::RightGui},
};

// The number after `prefix` in `code` ("F10" -> 10), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  // One or two characters must follow the prefix, so "F" and "F100" both give -1 and the result
  // cannot pass 99.
  if (code.size() <= prefix.size() || code.size() > prefix.size() + 2 ||
      code.substr(0, prefix.size()) != prefix)
    return -1;
  int n = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

PhysicalKey PhysicalKeyOfCode(std::string_view code) {
  // "KeyA" gives offset 0 and "KeyC" offset 2, which relies on the letters being consecutive from
  // PhysicalKey::A.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return keys::Offset(PhysicalKey::A, code[3] - 'A');
  // Zero comes after nine in the key order, so "Digit1" gives offset 0 and "Digit0" offset 9. The
  // range test also turns away the -1 of a name that does not fit.
  if (const int digit = NumberAfter(code, "Digit"); digit >= 0 && digit <= 9)
    return keys::Offset(PhysicalKey::Digit1, digit == 0 ? 9 : digit - 1);
  if (const int digit = NumberAfter(code, "Numpad"); digit >= 0 && digit <= 9)
    return keys::Offset(PhysicalKey::Keypad1, digit == 0 ? 9 : digit - 1);
  // "F1" gives offset 0 and "F12" offset 11; "F13" fails the range, is not in the table either,
  // and ends as Unknown.
  if (const int n = NumberAfter(code, "F"); n >= 1 && n <= 12)
    return keys::Offset(PhysicalKey::F1, n - 1);
  for (const Named& named : kNamed)
    if (named.code == code) return named.key;
  // An empty name also ends here, since no pattern or table entry matches it.
  return PhysicalKey::Unknown;
}

}  // namespace web
