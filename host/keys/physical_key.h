// SPDX-License-Identifier: MIT
// A key as the keyboard knows it, whatever the layout: its USB HID usage (keyboard page), the
// numbering that SDL's scancodes and the browser's KeyboardEvent.code names both follow. The
// window and the web page report presses in these terms, so one mapping serves both.
#pragma once

#include <cstdint>

namespace keys {

enum class PhysicalKey : std::uint16_t {
  Unknown = 0,
  A = 4,  // A to Z: 4 to 29
  Z = 29,
  Digit1 = 30,  // 1 to 9, then 0: 30 to 39
  Digit2 = 31,
  Digit6 = 35,
  Digit0 = 39,
  Return = 40,
  Escape = 41,
  Backspace = 42,
  Tab = 43,
  Space = 44,
  Minus = 45,
  Equals = 46,
  LeftBracket = 47,
  RightBracket = 48,
  Backslash = 49,
  NonUsHash = 50,
  Semicolon = 51,
  Apostrophe = 52,
  Grave = 53,
  Comma = 54,
  Period = 55,
  Slash = 56,
  CapsLock = 57,
  F1 = 58,  // F1 to F12: 58 to 69
  F10 = 67,
  F11 = 68,
  F12 = 69,
  PrintScreen = 70,
  ScrollLock = 71,
  Pause = 72,
  Insert = 73,
  Home = 74,
  PageUp = 75,
  Delete = 76,
  End = 77,
  PageDown = 78,
  Right = 79,
  Left = 80,
  Down = 81,
  Up = 82,
  NumLock = 83,
  KeypadDivide = 84,
  KeypadMultiply = 85,
  KeypadMinus = 86,
  KeypadPlus = 87,
  KeypadEnter = 88,
  Keypad1 = 89,  // keypad 1 to 9, then 0: 89 to 98
  Keypad2 = 90,
  Keypad3 = 91,
  Keypad4 = 92,
  Keypad5 = 93,
  Keypad6 = 94,
  Keypad7 = 95,
  Keypad8 = 96,
  Keypad9 = 97,
  Keypad0 = 98,
  KeypadPeriod = 99,
  NonUsBackslash = 100,
  Application = 101,
  LeftCtrl = 224,
  LeftShift = 225,
  LeftAlt = 226,
  LeftGui = 227,
  RightCtrl = 228,
  RightShift = 229,
  RightAlt = 230,
  RightGui = 231,
};

// The key `offset` places after `first` (F1 + 3 is F4).
constexpr PhysicalKey Offset(PhysicalKey first, int offset) {
  return static_cast<PhysicalKey>(static_cast<int>(first) + offset);
}
// How far `key` lies after `first`, or -1 when it lies outside [first, last].
constexpr int IndexIn(PhysicalKey key, PhysicalKey first, PhysicalKey last) {
  const int k = static_cast<int>(key);
  return k >= static_cast<int>(first) && k <= static_cast<int>(last) ? k - static_cast<int>(first)
                                                                     : -1;
}

// The modifiers and locks held with a press.
namespace mods {
constexpr std::uint16_t kShift = 1 << 0;
constexpr std::uint16_t kCtrl = 1 << 1;
constexpr std::uint16_t kLeftAlt = 1 << 2;
constexpr std::uint16_t kRightAlt = 1 << 3;
constexpr std::uint16_t kAltGr = 1 << 4;  // a separate AltGr (level 3) modifier
constexpr std::uint16_t kNumLock = 1 << 5;
constexpr std::uint16_t kCapsLock = 1 << 6;
constexpr std::uint16_t kAlt = kLeftAlt | kRightAlt;
}  // namespace mods

}  // namespace keys
