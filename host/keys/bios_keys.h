// The BIOS codes of the keys a user can press, by the names the headless script uses, and
// the scan codes of a US keyboard for printable characters. Shared by every front-end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keystroke.h"

namespace keys {

constexpr std::uint8_t kScanEsc = 0x01, kScanBackspace = 0x0E, kScanTab = 0x0F, kScanEnter = 0x1C,
                       kScanSpace = 0x39, kScanF1 = 0x3B, kScanHome = 0x47, kScanUp = 0x48,
                       kScanPgUp = 0x49, kScanLeft = 0x4B, kScanRight = 0x4D, kScanEnd = 0x4F,
                       kScanDown = 0x50, kScanPgDn = 0x51, kScanIns = 0x52, kScanDel = 0x53;

// Enter, Esc, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, F1-F10, Alt+A-Alt+Z,
// Ctrl+Break, Ctrl+C, Space, Tab, Backspace, or one printable ASCII character.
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
