// SPDX-License-Identifier: MIT
// The BIOS codes of the keys a user can press, by the names the headless script uses, and
// the scan codes of a US keyboard for printable characters. Shared by every front-end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/keystroke.h"

namespace keys {

// Enter, Esc, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, F1-F10, Alt+A-Alt+Z,
// Ctrl+Left, Ctrl+Right, Ctrl+Home, Ctrl+End, Ctrl+PgUp, Ctrl+PgDn, Ctrl+Break, Ctrl+C, Space,
// Tab, Backspace, or one printable ASCII character.
std::optional<pc::KeyStroke> KeyByName(std::string_view name);

// A printable ASCII character (32-126) with its US-keyboard scan code.
std::optional<pc::KeyStroke> CharacterKey(char ch);

// Scan code of a letter key, for Alt+letter (0 and the scan code) and Ctrl+letter.
std::uint8_t LetterScan(char letter);  // 'a'-'z' or 'A'-'Z'; 0 otherwise
pc::KeyStroke AltLetter(char letter);
pc::KeyStroke CtrlLetter(char letter);  // codes 1-26
pc::KeyStroke FunctionKey(int n);       // F1-F10
pc::KeyStroke CtrlBreak();

}  // namespace keys
