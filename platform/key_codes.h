// SPDX-License-Identifier: MIT
// The codes the BIOS keyboard service reports, by name. A key that types a character reports
// its character code and the scan code of its key; an extended key reports character 0 and a
// scan code, which ReadKeyCode hands out as a second code. Scan codes are those of a US
// keyboard's key positions.
#pragma once

#include <cstdint>

namespace pc {

// Character codes.
constexpr std::uint8_t kCharCtrlBreak = 3;  // what a Ctrl-Break press reads as
constexpr std::uint8_t kCharBackspace = 8;
constexpr std::uint8_t kCharTab = 9;
constexpr std::uint8_t kCharCtrlEnter = 10;
constexpr std::uint8_t kCharEnter = 13;
constexpr std::uint8_t kCharEsc = 27;
constexpr std::uint8_t kCharSpace = 32;
constexpr std::uint8_t kCharCtrlBackspace = 127;

// Scan codes of keys that also type characters (the first of each row of the main block).
constexpr std::uint8_t kScanEsc = 0x01;
constexpr std::uint8_t kScan1 = 0x02;  // the digit row, 1 to 0: 0x02 to 0x0B
constexpr std::uint8_t kScanMinus = 0x0C;
constexpr std::uint8_t kScanEquals = 0x0D;
constexpr std::uint8_t kScanBackspace = 0x0E;
constexpr std::uint8_t kScanTab = 0x0F;
constexpr std::uint8_t kScanQ = 0x10;  // Q W E R T Y U I O P: 0x10 to 0x19
constexpr std::uint8_t kScanLeftBracket = 0x1A;
constexpr std::uint8_t kScanRightBracket = 0x1B;
constexpr std::uint8_t kScanEnter = 0x1C;
constexpr std::uint8_t kScanA = 0x1E;  // A S D F G H J K L: 0x1E to 0x26
constexpr std::uint8_t kScanF = 0x21;
constexpr std::uint8_t kScanSemicolon = 0x27;
constexpr std::uint8_t kScanApostrophe = 0x28;
constexpr std::uint8_t kScanGrave = 0x29;
constexpr std::uint8_t kScanBackslash = 0x2B;  // \ Z X C V B N M: 0x2B to 0x32
constexpr std::uint8_t kScanComma = 0x33;
constexpr std::uint8_t kScanPeriod = 0x34;
constexpr std::uint8_t kScanSlash = 0x35;
constexpr std::uint8_t kScanKeypadStar = 0x37;
constexpr std::uint8_t kScanSpace = 0x39;
constexpr std::uint8_t kScanKeypadMinus = 0x4A;
constexpr std::uint8_t kScanKeypad5 = 0x4C;
constexpr std::uint8_t kScanKeypadPlus = 0x4E;
constexpr std::uint8_t kScanNonUsBackslash = 0x56;

// Alt+F: character 0 and the F key's own scan code.
constexpr std::uint8_t kScanAltF = kScanF;

// Extended keys.
constexpr std::uint8_t kScanF1 = 0x3B;  // F1 to F10: 0x3B to 0x44
constexpr std::uint8_t kScanHome = 0x47;
constexpr std::uint8_t kScanUp = 0x48;
constexpr std::uint8_t kScanPgUp = 0x49;
constexpr std::uint8_t kScanLeft = 0x4B;
constexpr std::uint8_t kScanRight = 0x4D;
constexpr std::uint8_t kScanEnd = 0x4F;
constexpr std::uint8_t kScanDown = 0x50;
constexpr std::uint8_t kScanPgDn = 0x51;
constexpr std::uint8_t kScanIns = 0x52;
constexpr std::uint8_t kScanDel = 0x53;
constexpr std::uint8_t kScanShiftF1 = 0x54;  // Shift+F1 to Shift+F10
constexpr std::uint8_t kScanCtrlF1 = 0x5E;   // Ctrl+F1 to Ctrl+F10
constexpr std::uint8_t kScanAltF1 = 0x68;    // Alt+F1 to Alt+F10
constexpr std::uint8_t kScanCtrlLeft = 0x73;
constexpr std::uint8_t kScanCtrlRight = 0x74;
constexpr std::uint8_t kScanCtrlEnd = 0x75;
constexpr std::uint8_t kScanCtrlPgDn = 0x76;
constexpr std::uint8_t kScanCtrlHome = 0x77;
constexpr std::uint8_t kScanAlt1 = 0x78;  // Alt with the digit row, 1 to 0: 0x78 to 0x81
constexpr std::uint8_t kScanAltMinus = 0x82;
constexpr std::uint8_t kScanAltEquals = 0x83;
constexpr std::uint8_t kScanCtrlPgUp = 0x84;
constexpr std::uint8_t kScanF11 = 0x85;
constexpr std::uint8_t kScanF12 = 0x86;

}  // namespace pc
