/*
 * Turns SDL key presses into the character and scan code pairs a PC BIOS would report. MapKeyPress
 * settles keys whose stroke follows from the key and modifiers alone, and answers Text when the
 * stroke depends on what the layout types; StrokeForText then builds it from that text. For Right
 * Alt it can answer TextOrAlt, which carries the Alt stroke along, and TextIsPlainKey helps choose
 * between the two. PcScanCode supplies the scan codes by key position for both routes.
 */
#include "host/window/key_mapping.h"

#include <array>

#include "host/keys/bios_keys.h"
#include "platform/cp437.h"

namespace window {

namespace {

using pc::KeyStroke;

// A stroke that the BIOS service does not report for a combination.
constexpr std::uint16_t kUnreported = 0xFFFF;
// Packs a stroke into one word, scan code high and character low: character 0x1C with scan 0x2B
// gives 0x2B1C. StrokeOf takes it apart again.
constexpr std::uint16_t Code(std::uint8_t character, std::uint8_t scan) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}
KeyStroke StrokeOf(std::uint16_t code) {
  return {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8), false};
}

// Keys that type no character: what they give alone, with Shift, with Ctrl and with Alt.
struct SpecialKey {
  SDL_Scancode scancode;
  bool keypad;  // a keypad key that types a digit instead while Num Lock is on
  // Packed by Code; kUnreported marks a combination that produces nothing.
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr std::uint16_t X = kUnreported;
// A key listed here is settled by its row and does not get to AltCode or CtrlCode. Keypad 5 has no
// stroke in any column, so it does something only as a digit under Num Lock; its row stops it from
// being treated as a character key.
constexpr SpecialKey kSpecialKeys[] = {
    {SDL_SCANCODE_ESCAPE, false, Code(pc::kCharEsc, pc::kScanEsc), Code(pc::kCharEsc, pc::kScanEsc),
     Code(pc::kCharEsc, pc::kScanEsc), X},
    {SDL_SCANCODE_BACKSPACE, false, Code(pc::kCharBackspace, pc::kScanBackspace),
     Code(pc::kCharBackspace, pc::kScanBackspace), Code(pc::kCharCtrlBackspace, pc::kScanBackspace),
     X},
    {SDL_SCANCODE_TAB, false, Code(pc::kCharTab, pc::kScanTab), Code(0, pc::kScanTab), X, X},
    {SDL_SCANCODE_RETURN, false, Code(pc::kCharEnter, pc::kScanEnter),
     Code(pc::kCharEnter, pc::kScanEnter), Code(pc::kCharCtrlEnter, pc::kScanEnter), X},
    {SDL_SCANCODE_KP_ENTER, false, Code(pc::kCharEnter, pc::kScanEnter),
     Code(pc::kCharEnter, pc::kScanEnter), Code(pc::kCharCtrlEnter, pc::kScanEnter), X},
    {SDL_SCANCODE_UP, false, Code(0, pc::kScanUp), Code(0, pc::kScanUp), X, X},
    {SDL_SCANCODE_DOWN, false, Code(0, pc::kScanDown), Code(0, pc::kScanDown), X, X},
    {SDL_SCANCODE_LEFT, false, Code(0, pc::kScanLeft), Code(0, pc::kScanLeft),
     Code(0, pc::kScanCtrlLeft), X},
    {SDL_SCANCODE_RIGHT, false, Code(0, pc::kScanRight), Code(0, pc::kScanRight),
     Code(0, pc::kScanCtrlRight), X},
    {SDL_SCANCODE_HOME, false, Code(0, pc::kScanHome), Code(0, pc::kScanHome),
     Code(0, pc::kScanCtrlHome), X},
    {SDL_SCANCODE_END, false, Code(0, pc::kScanEnd), Code(0, pc::kScanEnd),
     Code(0, pc::kScanCtrlEnd), X},
    {SDL_SCANCODE_PAGEUP, false, Code(0, pc::kScanPgUp), Code(0, pc::kScanPgUp),
     Code(0, pc::kScanCtrlPgUp), X},
    {SDL_SCANCODE_PAGEDOWN, false, Code(0, pc::kScanPgDn), Code(0, pc::kScanPgDn),
     Code(0, pc::kScanCtrlPgDn), X},
    {SDL_SCANCODE_INSERT, false, Code(0, pc::kScanIns), Code(0, pc::kScanIns), X, X},
    {SDL_SCANCODE_DELETE, false, Code(0, pc::kScanDel), Code(0, pc::kScanDel), X, X},
    {SDL_SCANCODE_KP_8, true, Code(0, pc::kScanUp), Code(0, pc::kScanUp), X, X},
    {SDL_SCANCODE_KP_2, true, Code(0, pc::kScanDown), Code(0, pc::kScanDown), X, X},
    {SDL_SCANCODE_KP_4, true, Code(0, pc::kScanLeft), Code(0, pc::kScanLeft),
     Code(0, pc::kScanCtrlLeft), X},
    {SDL_SCANCODE_KP_6, true, Code(0, pc::kScanRight), Code(0, pc::kScanRight),
     Code(0, pc::kScanCtrlRight), X},
    {SDL_SCANCODE_KP_7, true, Code(0, pc::kScanHome), Code(0, pc::kScanHome),
     Code(0, pc::kScanCtrlHome), X},
    {SDL_SCANCODE_KP_1, true, Code(0, pc::kScanEnd), Code(0, pc::kScanEnd),
     Code(0, pc::kScanCtrlEnd), X},
    {SDL_SCANCODE_KP_9, true, Code(0, pc::kScanPgUp), Code(0, pc::kScanPgUp),
     Code(0, pc::kScanCtrlPgUp), X},
    {SDL_SCANCODE_KP_3, true, Code(0, pc::kScanPgDn), Code(0, pc::kScanPgDn),
     Code(0, pc::kScanCtrlPgDn), X},
    {SDL_SCANCODE_KP_0, true, Code(0, pc::kScanIns), Code(0, pc::kScanIns), X, X},
    {SDL_SCANCODE_KP_PERIOD, true, Code(0, pc::kScanDel), Code(0, pc::kScanDel), X, X},
    {SDL_SCANCODE_KP_5, true, X, X, X, X},
};

bool IsModifierOrLock(SDL_Scancode scancode) {
  // SDL numbers the eight left and right Ctrl, Shift, Alt and GUI keys consecutively, so one range
  // covers them.
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_APPLICATION;
}

// The letter a key stands for: the layout's, or where the layout has none (Cyrillic, Greek)
// the letter printed at that place on a US keyboard.
char LetterOf(const KeyPress& press) {
  // The range test comes before the cast, because SDL key codes can be far larger than a char.
  if (press.key >= 'a' && press.key <= 'z') return static_cast<char>(press.key);
  // Position decides for any key code outside a to z, so the third letter position gives 'a' + 2 =
  // 'c' on a Cyrillic layout.
  if (press.scancode >= SDL_SCANCODE_A && press.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (press.scancode - SDL_SCANCODE_A));
  // Zero means no letter, and callers go on to digits and punctuation.
  return 0;
}

// Alt with a character key: letters, the digit row, '-', '=' and Space.
std::uint16_t AltCode(const KeyPress& press) {
  if (const char letter = LetterOf(press); letter != 0) {
    const KeyStroke s = keys::AltLetter(letter);
    return Code(s.character, s.scan);
  }
  // SDL orders the digit row 1 to 9 and then 0, so Alt+1 adds 0 and Alt+0 adds 9.
  if (press.scancode >= SDL_SCANCODE_1 && press.scancode <= SDL_SCANCODE_0)
    return Code(0, static_cast<std::uint8_t>(pc::kScanAlt1 + (press.scancode - SDL_SCANCODE_1)));
  switch (press.scancode) {
    case SDL_SCANCODE_MINUS:
      return Code(0, pc::kScanAltMinus);
    case SDL_SCANCODE_EQUALS:
      return Code(0, pc::kScanAltEquals);
    case SDL_SCANCODE_SPACE:
      // Alt+Space gives the same stroke as Space with Ctrl: an ordinary space character.
      return Code(pc::kCharSpace, pc::kScanSpace);
    default:
      return kUnreported;
  }
}

// Ctrl with a character key: letters give 1-26, and the other ASCII control codes.
std::uint16_t CtrlCode(const KeyPress& press) {
  if (const char letter = LetterOf(press); letter != 0) {
    const KeyStroke s = keys::CtrlLetter(letter);
    return Code(s.character, s.scan);
  }
  // Matched by the layout's character, wherever that key sits, while the scan code is that of the
  // named PC key. The control code is the low five bits of the ASCII character: '[' is 0x5B and
  // gives 0x1B. The '-' key gives 0x1F, the code belonging to '_'.
  switch (press.key) {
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
  // These are matched by position, since on a US keyboard '@' and '^' share keys with 2 and 6:
  // 0x40 gives 0 and 0x5E gives 0x1E.
  switch (press.scancode) {
    case SDL_SCANCODE_2:
      return Code(0, pc::kScan1 + 1);
    case SDL_SCANCODE_6:
      return Code(0x1E, pc::kScan1 + 5);
    case SDL_SCANCODE_SPACE:
      return Code(pc::kCharSpace, pc::kScanSpace);
    default:
      return kUnreported;
  }
}

// Turns the kUnreported marker into an empty mapping, so that 0xFFFF is never unpacked as if it
// were a real stroke.
KeyMapping StrokeOrNothing(std::uint16_t code) {
  if (code == kUnreported) return {};
  return {KeyAction::Stroke, StrokeOf(code)};
}

}  // namespace

// Works from the key's position and ignores the layout. Letters, digits and F1 to F10 are
// computed, and the rest are looked up.
std::uint8_t PcScanCode(SDL_Scancode scancode) {
  // PC scan codes follow the keyboard rows, not the alphabet, so a letter goes through LetterScan
  // instead of an offset.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return keys::LetterScan(static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return static_cast<std::uint8_t>(pc::kScan1 + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
    return static_cast<std::uint8_t>(pc::kScanF1 + (scancode - SDL_SCANCODE_F1));
  struct Position {
    SDL_Scancode scancode;
    std::uint8_t scan;
  };
  // Several positions may share a scan code, as both Enter keys do, so the table cannot be read
  // backwards to find a unique key.
  static constexpr Position kPositions[] = {
      {SDL_SCANCODE_RETURN, pc::kScanEnter},
      {SDL_SCANCODE_KP_ENTER, pc::kScanEnter},
      {SDL_SCANCODE_ESCAPE, pc::kScanEsc},
      {SDL_SCANCODE_BACKSPACE, pc::kScanBackspace},
      {SDL_SCANCODE_TAB, pc::kScanTab},
      {SDL_SCANCODE_SPACE, pc::kScanSpace},
      {SDL_SCANCODE_MINUS, pc::kScanMinus},
      {SDL_SCANCODE_EQUALS, pc::kScanEquals},
      {SDL_SCANCODE_LEFTBRACKET, pc::kScanLeftBracket},
      {SDL_SCANCODE_RIGHTBRACKET, pc::kScanRightBracket},
      {SDL_SCANCODE_BACKSLASH, pc::kScanBackslash},
      {SDL_SCANCODE_NONUSHASH, pc::kScanBackslash},
      {SDL_SCANCODE_SEMICOLON, pc::kScanSemicolon},
      {SDL_SCANCODE_APOSTROPHE, pc::kScanApostrophe},
      {SDL_SCANCODE_GRAVE, pc::kScanGrave},
      {SDL_SCANCODE_COMMA, pc::kScanComma},
      {SDL_SCANCODE_PERIOD, pc::kScanPeriod},
      {SDL_SCANCODE_SLASH, pc::kScanSlash},
      {SDL_SCANCODE_KP_DIVIDE, pc::kScanSlash},
      {SDL_SCANCODE_KP_MULTIPLY, pc::kScanKeypadStar},
      {SDL_SCANCODE_KP_MINUS, pc::kScanKeypadMinus},
      {SDL_SCANCODE_KP_PLUS, pc::kScanKeypadPlus},
      {SDL_SCANCODE_KP_7, pc::kScanHome},
      {SDL_SCANCODE_KP_8, pc::kScanUp},
      {SDL_SCANCODE_KP_9, pc::kScanPgUp},
      {SDL_SCANCODE_KP_4, pc::kScanLeft},
      {SDL_SCANCODE_KP_5, pc::kScanKeypad5},
      {SDL_SCANCODE_KP_6, pc::kScanRight},
      {SDL_SCANCODE_KP_1, pc::kScanEnd},
      {SDL_SCANCODE_KP_2, pc::kScanDown},
      {SDL_SCANCODE_KP_3, pc::kScanPgDn},
      {SDL_SCANCODE_KP_0, pc::kScanIns},
      {SDL_SCANCODE_KP_PERIOD, pc::kScanDel},
      {SDL_SCANCODE_NONUSBACKSLASH, pc::kScanNonUsBackslash},
  };
  for (const Position& position : kPositions)
    if (position.scancode == scancode) return position.scan;
  // Zero stands for a key without a PC scan code; MapKeyPress and StrokeForText both test for it.
  return 0;
}

// The order of the tests matters: each one returns, so the special cases have to come before the
// general rules for character keys.
KeyMapping MapKeyPress(const KeyPress& press) {
  const std::uint16_t mod = press.modifiers;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Left Alt is kept apart from Alt in general because Right Alt may be AltGr and type a
  // character.
  const bool leftAlt = (mod & KMOD_LALT) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const SDL_Scancode sc = press.scancode;

  if (IsModifierOrLock(sc)) return {};
  // Ctrl-Break, also from Pause and Scroll Lock for keyboards without a Break legend.
  const bool breakKey = sc == SDL_SCANCODE_PAUSE || press.key == SDLK_PAUSE ||
                        sc == SDL_SCANCODE_SCROLLLOCK || press.key == SDLK_SCROLLLOCK;
  // Without Ctrl these keys give nothing, whatever other modifiers are held.
  if (breakKey) return ctrl ? KeyMapping{KeyAction::Stroke, keys::CtrlBreak()} : KeyMapping{};
  // Has to come before the table lookup, where Alt with Enter is unreported and would be dropped.
  if (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))
    return {KeyAction::ToggleFullscreen, {}};

  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    const int n = sc - SDL_SCANCODE_F1;
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift, as in the table lookup
    // below. Shift+F3 gives kScanShiftF1 + 2.
    const int base = alt     ? pc::kScanAltF1
                     : ctrl  ? pc::kScanCtrlF1
                     : shift ? pc::kScanShiftF1
                             : pc::kScanF1;
    return {KeyAction::Stroke, {0, static_cast<std::uint8_t>(base + n), false}};
  }
  const bool numLock = (mod & KMOD_NUM) != 0;
  for (const SpecialKey& special : kSpecialKeys) {
    if (special.scancode != sc) continue;
    // Under Num Lock the digit comes from the typed text. Ctrl or Alt cancels that and uses the
    // key's row, so Ctrl with keypad 4 is still Ctrl+Left.
    if (special.keypad && numLock && !alt && !ctrl) return {KeyAction::Text, {}};
    return StrokeOrNothing(alt     ? special.alt
                           : ctrl  ? special.ctrl
                           : shift ? special.shift
                                   : special.plain);
  }
  // A key is dropped only if it has no PC scan code, no letter and no character of its own. An
  // extra key that a layout gives a character gets through and is handled as text.
  if (PcScanCode(sc) == 0 && LetterOf(press) == 0 &&
      (press.key < 32 || press.key > 0x10FFFF || (press.key & SDLK_SCANCODE_MASK) != 0))
    return {};  // F11, F12, media and system keys

  // Tested before Ctrl, so Left Alt and Ctrl together give the Alt stroke.
  if (leftAlt) return StrokeOrNothing(AltCode(press));
  if (ctrl) return StrokeOrNothing(CtrlCode(press));
  if (alt && (mod & KMOD_MODE) == 0) {
    // Right Alt alone: AltGr on many layouts, Alt on others. The typed text decides.
    const std::uint16_t code = AltCode(press);
    // With no Alt stroke to offer, only the typed text can produce anything.
    if (code == kUnreported) return {KeyAction::Text, {}};
    return {KeyAction::TextOrAlt, StrokeOf(code)};
  }
  return {KeyAction::Text, {}};
}

// Uses the first character of the text only. The result is empty when that character is a control
// code or has no CP437 equivalent.
std::optional<pc::KeyStroke> StrokeForText(std::string_view utf8, SDL_Scancode scancode) {
  if (utf8.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t cp = NextUtf8(utf8, pos);
  // Enter, Tab, Backspace and Escape get their strokes from the special key table, so control
  // characters arriving as text are ignored here.
  if (cp < 32 || cp == 127) return std::nullopt;
  std::optional<std::uint8_t> code;
  // CP437 agrees with ASCII from 32 to 126, so these need no conversion.
  if (cp < 128) {
    code = static_cast<std::uint8_t>(cp);
  } else {
    code = UnicodeToCp437(cp);
  }
  if (!code) return std::nullopt;
  std::uint8_t scan = PcScanCode(scancode);
  // For a position without a PC scan code, an ASCII character borrows the scan code that
  // CharacterKey gives for it. Other characters keep scan code 0.
  if (scan == 0 && cp < 128)
    if (const auto us = keys::CharacterKey(static_cast<char>(cp))) scan = us->scan;
  return pc::KeyStroke{*code, scan, false};
}

// True when the text is just the key's own character, which means the modifier composed nothing.
// With Right Alt on the E key, 'e' gives true and a euro sign gives false.
bool TextIsPlainKey(std::string_view utf8, const KeyPress& press) {
  if (utf8.empty()) return false;
  std::size_t pos = 0;
  char32_t cp = NextUtf8(utf8, pos);
  // SDL names letter keys in lower case, so a capital from Shift or Caps Lock is folded before
  // comparing: 'A' matches the key 'a'.
  if (cp >= 'A' && cp <= 'Z') cp = cp - 'A' + 'a';
  return static_cast<SDL_Keycode>(cp) == press.key;
}

}  // namespace window
