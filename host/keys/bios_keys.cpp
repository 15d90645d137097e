// SPDX-License-Identifier: MIT
#include "host/keys/bios_keys.h"

#include <cctype>
#include <string>

namespace keys {

namespace {

// US layout: the scan code of the key that types each printable character.
std::uint8_t PrintableScan(char ch) {
  // The three arrays run in parallel: an index in either string is the key's distance from the
  // row's first scan code, so both strings of a row must keep the same order and length.
  static constexpr std::string_view kRows[] = {
      "1234567890-=",  // scan 0x02-0x0D
      "qwertyuiop[]",  // 0x10-0x1B
      "asdfghjkl;'`",  // 0x1E-0x29
      "\\zxcvbnm,./",  // 0x2B-0x35
  };
  static constexpr std::string_view kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                                  "|ZXCVBNM<>?"};
  static constexpr std::uint8_t kFirst[] = {pc::kScan1, pc::kScanQ, pc::kScanA, pc::kScanBackslash};
  if (ch == ' ') return pc::kScanSpace;
  for (int r = 0; r < 4; ++r) {
    std::size_t at = kRows[r].find(ch);
    if (at == std::string_view::npos) at = kShifted[r].find(ch);
    // 'e' and 'E' are both at index 2 of the second row, so each gives 0x10 + 2 = 0x12.
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(kFirst[r] + at);
  }
  return 0;
}

}  // namespace

std::optional<pc::KeyStroke> CharacterKey(char ch) {
  // Bytes above 127 are refused whether char is signed (they are negative) or unsigned (they
  // exceed 126).
  if (ch < 32 || ch > 126) return std::nullopt;
  return pc::KeyStroke{static_cast<std::uint8_t>(ch), PrintableScan(ch), false};
}

std::uint8_t LetterScan(char letter) {
  // tolower is undefined for most negative values, hence the cast.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return 0;
  return PrintableScan(lower);
}

pc::KeyStroke AltLetter(char letter) { return {0, LetterScan(letter), false}; }

pc::KeyStroke CtrlLetter(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  // The argument must be a letter, in either case, since the code is counted from 'a': 'c' and 'C'
  // give 2 + 1 = 3.
  return {static_cast<std::uint8_t>(lower - 'a' + 1), LetterScan(letter), false};
}

pc::KeyStroke FunctionKey(int n) {
  // n must be 1 to 10, which KeyByName checks before it calls.
  return {0, static_cast<std::uint8_t>(pc::kScanF1 + n - 1), false};
}

pc::KeyStroke CtrlBreak() { return {0, 0, true}; }

std::optional<pc::KeyStroke> KeyByName(std::string_view name) {
  struct Named {
    std::string_view name;
    pc::KeyStroke key;
  };
  static const Named kNamed[] = {
      {"Enter", {pc::kCharEnter, pc::kScanEnter, false}},
      {"Esc", {pc::kCharEsc, pc::kScanEsc, false}},
      {"Up", {0, pc::kScanUp, false}},
      {"Down", {0, pc::kScanDown, false}},
      {"Left", {0, pc::kScanLeft, false}},
      {"Right", {0, pc::kScanRight, false}},
      {"PgUp", {0, pc::kScanPgUp, false}},
      {"PgDn", {0, pc::kScanPgDn, false}},
      {"Home", {0, pc::kScanHome, false}},
      {"End", {0, pc::kScanEnd, false}},
      {"Ins", {0, pc::kScanIns, false}},
      {"Del", {0, pc::kScanDel, false}},
      {"Space", {pc::kCharSpace, pc::kScanSpace, false}},
      {"Tab", {pc::kCharTab, pc::kScanTab, false}},
      {"Backspace", {pc::kCharBackspace, pc::kScanBackspace, false}},
      {"Ctrl+Left", {0, pc::kScanCtrlLeft, false}},
      {"Ctrl+Right", {0, pc::kScanCtrlRight, false}},
      {"Ctrl+Home", {0, pc::kScanCtrlHome, false}},
      {"Ctrl+End", {0, pc::kScanCtrlEnd, false}},
      {"Ctrl+PgUp", {0, pc::kScanCtrlPgUp, false}},
      {"Ctrl+PgDn", {0, pc::kScanCtrlPgDn, false}},
      {"Ctrl+C", CtrlLetter('c')},
      {"Ctrl+Break", CtrlBreak()},
  };
  // Matching is exact, case included: "enter" fits no branch of this function and gives nothing.
  for (const Named& n : kNamed)
    if (n.name == name) return n.key;
  if (name.size() >= 2 && name[0] == 'F') {
    const std::string digits(name.substr(1));
    // The length test must precede stoi, which throws on a number too large for int. The name has
    // two or more characters, so there is at least one digit.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
      const int n = std::stoi(digits);
      // Writing the number back refuses leading zeros: "F01" reads as 1, which prints as "1", not
      // "01".
      if (n >= 1 && n <= 10 && std::to_string(n) == digits) return FunctionKey(n);
    }
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt+" && name[4] >= 'A' && name[4] <= 'Z')
    return AltLetter(name[4]);
  // "F" alone gets here and is the letter, not a function key.
  if (name.size() == 1) return CharacterKey(name[0]);
  return std::nullopt;
}

}  // namespace keys
