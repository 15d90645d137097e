// SPDX-License-Identifier: MIT
#include "host/keys/key_mapping.h"

#include <array>

#include "host/keys/bios_keys.h"
#include "platform/cp437.h"

namespace keys {

namespace {

using pc::KeyStroke;

// A stroke that the BIOS service does not report for a combination.
constexpr std::uint16_t kUnreported = 0xFFFF;
// Packs a stroke into 16 bits, the scan code high and the character low: Ctrl+C, character 3 with
// scan 0x2E, becomes 0x2E03.
constexpr std::uint16_t Code(std::uint8_t character, std::uint8_t scan) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}
// The inverse of Code. kUnreported must be filtered out first, or it would unpack to character
// 0xFF and scan 0xFF. Ctrl-Break cannot be packed, as its flag has no place in the 16 bits.
KeyStroke StrokeOf(std::uint16_t code) {
  return {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8), false};
}

// Keys that type no character: what they give alone, with Shift, with Ctrl and with Alt.
struct SpecialKey {
  PhysicalKey key;
  bool keypad;  // a keypad key that types a digit instead while Num Lock is on
  // Packed by Code, or kUnreported. MapKeyPress reads a single column, Alt before Ctrl before
  // Shift, so Ctrl+Shift+Left gives the ctrl entry.
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr std::uint16_t X = kUnreported;
// The first row for a key is the one used. Keypad5 has a row although it reports no stroke:
// without it, the key would pass on to the text cases even with Num Lock off.
constexpr SpecialKey kSpecialKeys[] = {
    {PhysicalKey::Escape, false, Code(pc::kCharEsc, pc::kScanEsc), Code(pc::kCharEsc, pc::kScanEsc),
     Code(pc::kCharEsc, pc::kScanEsc), X},
    {PhysicalKey::Backspace, false, Code(pc::kCharBackspace, pc::kScanBackspace),
     Code(pc::kCharBackspace, pc::kScanBackspace), Code(pc::kCharCtrlBackspace, pc::kScanBackspace),
     X},
    {PhysicalKey::Tab, false, Code(pc::kCharTab, pc::kScanTab), Code(0, pc::kScanTab), X, X},
    {PhysicalKey::Return, false, Code(pc::kCharEnter, pc::kScanEnter),
     Code(pc::kCharEnter, pc::kScanEnter), Code(pc::kCharCtrlEnter, pc::kScanEnter), X},
    {PhysicalKey::KeypadEnter, false, Code(pc::kCharEnter, pc::kScanEnter),
     Code(pc::kCharEnter, pc::kScanEnter), Code(pc::kCharCtrlEnter, pc::kScanEnter), X},
    {PhysicalKey::Up, false, Code(0, pc::kScanUp), Code(0, pc::kScanUp), X, X},
    {PhysicalKey::Down, false, Code(0, pc::kScanDown), Code(0, pc::kScanDown), X, X},
    {PhysicalKey::Left, false, Code(0, pc::kScanLeft), Code(0, pc::kScanLeft),
     Code(0, pc::kScanCtrlLeft), X},
    {PhysicalKey::Right, false, Code(0, pc::kScanRight), Code(0, pc::kScanRight),
     Code(0, pc::kScanCtrlRight), X},
    {PhysicalKey::Home, false, Code(0, pc::kScanHome), Code(0, pc::kScanHome),
     Code(0, pc::kScanCtrlHome), X},
    {PhysicalKey::End, false, Code(0, pc::kScanEnd), Code(0, pc::kScanEnd),
     Code(0, pc::kScanCtrlEnd), X},
    {PhysicalKey::PageUp, false, Code(0, pc::kScanPgUp), Code(0, pc::kScanPgUp),
     Code(0, pc::kScanCtrlPgUp), X},
    {PhysicalKey::PageDown, false, Code(0, pc::kScanPgDn), Code(0, pc::kScanPgDn),
     Code(0, pc::kScanCtrlPgDn), X},
    {PhysicalKey::Insert, false, Code(0, pc::kScanIns), Code(0, pc::kScanIns), X, X},
    {PhysicalKey::Delete, false, Code(0, pc::kScanDel), Code(0, pc::kScanDel), X, X},
    {PhysicalKey::Keypad8, true, Code(0, pc::kScanUp), Code(0, pc::kScanUp), X, X},
    {PhysicalKey::Keypad2, true, Code(0, pc::kScanDown), Code(0, pc::kScanDown), X, X},
    {PhysicalKey::Keypad4, true, Code(0, pc::kScanLeft), Code(0, pc::kScanLeft),
     Code(0, pc::kScanCtrlLeft), X},
    {PhysicalKey::Keypad6, true, Code(0, pc::kScanRight), Code(0, pc::kScanRight),
     Code(0, pc::kScanCtrlRight), X},
    {PhysicalKey::Keypad7, true, Code(0, pc::kScanHome), Code(0, pc::kScanHome),
     Code(0, pc::kScanCtrlHome), X},
    {PhysicalKey::Keypad1, true, Code(0, pc::kScanEnd), Code(0, pc::kScanEnd),
     Code(0, pc::kScanCtrlEnd), X},
    {PhysicalKey::Keypad9, true, Code(0, pc::kScanPgUp), Code(0, pc::kScanPgUp),
     Code(0, pc::kScanCtrlPgUp), X},
    {PhysicalKey::Keypad3, true, Code(0, pc::kScanPgDn), Code(0, pc::kScanPgDn),
     Code(0, pc::kScanCtrlPgDn), X},
    {PhysicalKey::Keypad0, true, Code(0, pc::kScanIns), Code(0, pc::kScanIns), X, X},
    {PhysicalKey::KeypadPeriod, true, Code(0, pc::kScanDel), Code(0, pc::kScanDel), X, X},
    {PhysicalKey::Keypad5, true, X, X, X, X},
};

// Scroll Lock is not among these, because MapKeyPress must still see it to give Ctrl-Break.
bool IsModifierOrLock(PhysicalKey key) {
  return IndexIn(key, PhysicalKey::LeftCtrl, PhysicalKey::RightGui) >= 0 ||
         key == PhysicalKey::CapsLock || key == PhysicalKey::NumLock ||
         key == PhysicalKey::Application;
}

// The letter a key stands for: the layout's, or where the layout has none (Cyrillic, Greek)
// the letter printed at that place on a US keyboard.
char LetterOf(const KeyPress& press) {
  // The layout comes first: where it names the key at the US Q position 'a', as a French one does,
  // the result is 'a'.
  if (press.character >= 'a' && press.character <= 'z') return static_cast<char>(press.character);
  // A Cyrillic letter on the A key lies outside 'a' to 'z', so the position decides and gives 'a'
  // + 0.
  if (const int letter = IndexIn(press.key, PhysicalKey::A, PhysicalKey::Z); letter >= 0)
    return static_cast<char>('a' + letter);
  return 0;
}

// Alt with a character key: letters, the digit row, '-', '=' and Space.
std::uint16_t AltCode(const KeyPress& press) {
  if (const char letter = LetterOf(press); letter != 0) {
    const KeyStroke s = AltLetter(letter);
    return Code(s.character, s.scan);
  }
  // Digit0 follows the 9 in the numbering, so 1 has offset 0 and 0 has offset 9 from kScanAlt1.
  if (const int digit = IndexIn(press.key, PhysicalKey::Digit1, PhysicalKey::Digit0); digit >= 0)
    return Code(0, static_cast<std::uint8_t>(pc::kScanAlt1 + digit));
  switch (press.key) {
    case PhysicalKey::Minus:
      return Code(0, pc::kScanAltMinus);
    case PhysicalKey::Equals:
      return Code(0, pc::kScanAltEquals);
    case PhysicalKey::Space:
      return Code(pc::kCharSpace, pc::kScanSpace);
    default:
      return kUnreported;
  }
}

// Ctrl with a character key: letters give 1-26, and the other ASCII control codes.
std::uint16_t CtrlCode(const KeyPress& press) {
  if (const char letter = LetterOf(press); letter != 0) {
    const KeyStroke s = CtrlLetter(letter);
    return Code(s.character, s.scan);
  }
  // Matched by the layout's character, since layouts move these signs, but reported with a fixed
  // scan code. The codes are the low five bits of the ASCII character: '[' is 0x5B and gives 0x1B.
  // '-' gives 0x1F, the code of '_', its shifted sign.
  switch (press.character) {
    case '[':
      return Code(0x1B, pc::kScanLeftBracket);
    case '\\':
      return Code(0x1C, pc::kScanBackslash);
    case ']':
      return Code(0x1D, pc::kScanRightBracket);
    case '-':
      return Code(0x1F, pc::kScanMinus);
    default:
      break;
  }
  // These go by position and take the code of the digit's shifted US sign: '^' (0x5E) gives 0x1E
  // for 6, and '@' (0x40) gives 0 for 2.
  switch (press.key) {
    case PhysicalKey::Digit2:
      return Code(0, pc::kScan1 + 1);
    case PhysicalKey::Digit6:
      return Code(0x1E, pc::kScan1 + 5);
    case PhysicalKey::Space:
      return Code(pc::kCharSpace, pc::kScanSpace);
    default:
      return kUnreported;
  }
}

KeyMapping StrokeOrNothing(std::uint16_t code) {
  if (code == kUnreported) return {};
  return {KeyAction::Stroke, StrokeOf(code)};
}

}  // namespace

std::uint8_t PcScanCode(PhysicalKey key) {
  // Letters need the row lookup in LetterScan, since their scan codes follow the keyboard rows,
  // not the alphabet. Digits and F1 to F10 are consecutive in both numberings, so an offset is
  // enough.
  if (const int letter = IndexIn(key, PhysicalKey::A, PhysicalKey::Z); letter >= 0)
    return LetterScan(static_cast<char>('a' + letter));
  if (const int digit = IndexIn(key, PhysicalKey::Digit1, PhysicalKey::Digit0); digit >= 0)
    return static_cast<std::uint8_t>(pc::kScan1 + digit);
  if (const int n = IndexIn(key, PhysicalKey::F1, PhysicalKey::F10); n >= 0)
    return static_cast<std::uint8_t>(pc::kScanF1 + n);
  struct Position {
    PhysicalKey key;
    std::uint8_t scan;
  };
  // Some keys share a scan code, such as Return and KeypadEnter. The arrows and navigation keys
  // outside the keypad have no row and give 0; MapKeyPress finds them in kSpecialKeys before it
  // asks for a scan code.
  static constexpr Position kPositions[] = {
      {PhysicalKey::Return, pc::kScanEnter},
      {PhysicalKey::KeypadEnter, pc::kScanEnter},
      {PhysicalKey::Escape, pc::kScanEsc},
      {PhysicalKey::Backspace, pc::kScanBackspace},
      {PhysicalKey::Tab, pc::kScanTab},
      {PhysicalKey::Space, pc::kScanSpace},
      {PhysicalKey::Minus, pc::kScanMinus},
      {PhysicalKey::Equals, pc::kScanEquals},
      {PhysicalKey::LeftBracket, pc::kScanLeftBracket},
      {PhysicalKey::RightBracket, pc::kScanRightBracket},
      {PhysicalKey::Backslash, pc::kScanBackslash},
      {PhysicalKey::NonUsHash, pc::kScanBackslash},
      {PhysicalKey::Semicolon, pc::kScanSemicolon},
      {PhysicalKey::Apostrophe, pc::kScanApostrophe},
      {PhysicalKey::Grave, pc::kScanGrave},
      {PhysicalKey::Comma, pc::kScanComma},
      {PhysicalKey::Period, pc::kScanPeriod},
      {PhysicalKey::Slash, pc::kScanSlash},
      {PhysicalKey::KeypadDivide, pc::kScanSlash},
      {PhysicalKey::KeypadMultiply, pc::kScanKeypadStar},
      {PhysicalKey::KeypadMinus, pc::kScanKeypadMinus},
      {PhysicalKey::KeypadPlus, pc::kScanKeypadPlus},
      {PhysicalKey::Keypad7, pc::kScanHome},
      {PhysicalKey::Keypad8, pc::kScanUp},
      {PhysicalKey::Keypad9, pc::kScanPgUp},
      {PhysicalKey::Keypad4, pc::kScanLeft},
      {PhysicalKey::Keypad5, pc::kScanKeypad5},
      {PhysicalKey::Keypad6, pc::kScanRight},
      {PhysicalKey::Keypad1, pc::kScanEnd},
      {PhysicalKey::Keypad2, pc::kScanDown},
      {PhysicalKey::Keypad3, pc::kScanPgDn},
      {PhysicalKey::Keypad0, pc::kScanIns},
      {PhysicalKey::KeypadPeriod, pc::kScanDel},
      {PhysicalKey::NonUsBackslash, pc::kScanNonUsBackslash},
  };
  for (const Position& position : kPositions)
    if (position.key == key) return position.scan;
  return 0;
}

// The first rule that fits decides, so their order matters: keys with special meaning go first,
// then kSpecialKeys, then the character keys with Alt, Ctrl or neither. Text and TextOrAlt wait
// for the layout's text, which StrokeForText can turn into a stroke.
KeyMapping MapKeyPress(const KeyPress& press) {
  const std::uint16_t mod = press.modifiers;
  const bool shift = (mod & mods::kShift) != 0;
  const bool ctrl = (mod & mods::kCtrl) != 0;
  const bool leftAlt = (mod & mods::kLeftAlt) != 0;
  const bool alt = (mod & mods::kAlt) != 0;
  const PhysicalKey sc = press.key;

  if (IsModifierOrLock(sc)) return {};
  // Ctrl-Break, also from Pause and Scroll Lock for keyboards without a Break legend.
  const bool breakKey = sc == PhysicalKey::Pause || sc == PhysicalKey::ScrollLock;
  if (breakKey) return ctrl ? KeyMapping{KeyAction::Stroke, CtrlBreak()} : KeyMapping{};
  // Must come before the table lookup, where the Alt column of both Enter keys is kUnreported and
  // would give nothing.
  if (alt && (sc == PhysicalKey::Return || sc == PhysicalKey::KeypadEnter))
    return {KeyAction::ToggleFullscreen, {}};
  // Keys no screen reads: F11 and F12 are not in the 84-key set the program reads.
  if (sc == PhysicalKey::PrintScreen || (sc == PhysicalKey::F12 && !shift && !ctrl && !alt))
    return {KeyAction::Screenshot, {}};

  // Each modifier has its own run of ten scan codes, so Shift+F3 is kScanShiftF1 + 2. With several
  // held, Alt wins over Ctrl, and Ctrl over Shift.
  if (const int n = IndexIn(sc, PhysicalKey::F1, PhysicalKey::F10); n >= 0) {
    const int base = alt     ? pc::kScanAltF1
                     : ctrl  ? pc::kScanCtrlF1
                     : shift ? pc::kScanShiftF1
                             : pc::kScanF1;
    return {KeyAction::Stroke, {0, static_cast<std::uint8_t>(base + n), false}};
  }
  const bool numLock = (mod & mods::kNumLock) != 0;
  for (const SpecialKey& special : kSpecialKeys) {
    if (special.key != sc) continue;
    // With Num Lock on, the digit arrives as typed text. Ctrl bypasses this, so Ctrl+Keypad4 gives
    // the Ctrl+Left stroke in either lock state.
    if (special.keypad && numLock && !alt && !ctrl) return {KeyAction::Text, {}};
    return StrokeOrNothing(alt     ? special.alt
                           : ctrl  ? special.ctrl
                           : shift ? special.shift
                                   : special.plain);
  }
  // One sign of a character key is enough to pass. A key without a PC scan code that the layout
  // names 'é' therefore still types; 0x10FFFF is the highest Unicode code point.
  if (PcScanCode(sc) == 0 && LetterOf(press) == 0 &&
      (press.character < 32 || press.character > 0x10FFFF))
    return {};  // F11, F12, media and system keys

  // Left Alt is tested before Ctrl, so holding both gives the Alt code; Ctrl in turn wins over
  // right Alt.
  if (leftAlt) return StrokeOrNothing(AltCode(press));
  if (ctrl) return StrokeOrNothing(CtrlCode(press));
  if (alt && (mod & mods::kAltGr) == 0) {
    // Right Alt alone: AltGr on many layouts, Alt on others. The typed text decides.
    const std::uint16_t code = AltCode(press);
    if (code == kUnreported) return {KeyAction::Text, {}};
    // Both readings are kept, for TextIsPlainKey to tell apart: right Alt+Q types '@' on a German
    // layout, which is text, while a plain 'q' means Alt+Q.
    return {KeyAction::TextOrAlt, StrokeOf(code)};
  }
  return {KeyAction::Text, {}};
}

std::optional<pc::KeyStroke> StrokeForText(std::string_view utf8, PhysicalKey key) {
  if (utf8.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t cp = NextUtf8(utf8, pos);
  // Control characters are refused here: MapKeyPress already gives Enter, Tab, Esc and Backspace
  // as strokes, so accepting their text too could deliver them twice.
  if (cp < 32 || cp == 127) return std::nullopt;
  std::optional<std::uint8_t> code;
  if (cp < 128) {
    code = static_cast<std::uint8_t>(cp);
  } else {
    code = UnicodeToCp437(cp);
  }
  if (!code) return std::nullopt;
  std::uint8_t scan = PcScanCode(key);
  // ASCII text from a key without a PC scan code borrows the US position: 'a' from an Unknown key
  // gets 0x1E. Other characters keep scan 0.
  if (scan == 0 && cp < 128)
    if (const auto us = CharacterKey(static_cast<char>(cp))) scan = us->scan;
  return pc::KeyStroke{*code, scan, false};
}

bool TextIsPlainKey(std::string_view utf8, const KeyPress& press) {
  if (utf8.empty()) return false;
  std::size_t pos = 0;
  char32_t cp = NextUtf8(utf8, pos);
  // press.character is lower case for letters, so a 'Q' typed with Shift or Caps Lock must be
  // folded to match 'q'.
  if (cp >= 'A' && cp <= 'Z') cp = cp - 'A' + 'a';
  return cp == press.character;
}

}  // namespace keys
