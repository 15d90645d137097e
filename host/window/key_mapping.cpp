#include "host/window/key_mapping.h"

#include <array>

#include "host/keys/bios_keys.h"
#include "platform/cp437.h"

namespace window {

namespace {

using pc::KeyStroke;

// A stroke that the BIOS service does not report for a combination.
constexpr std::uint16_t kUnreported = 0xFFFF;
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
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr std::uint16_t X = kUnreported;
constexpr SpecialKey kSpecialKeys[] = {
    {SDL_SCANCODE_ESCAPE, false, Code(27, 0x01), Code(27, 0x01), Code(27, 0x01), X},
    {SDL_SCANCODE_BACKSPACE, false, Code(8, 0x0E), Code(8, 0x0E), Code(127, 0x0E), X},
    {SDL_SCANCODE_TAB, false, Code(9, 0x0F), Code(0, 0x0F), X, X},
    {SDL_SCANCODE_RETURN, false, Code(13, 0x1C), Code(13, 0x1C), Code(10, 0x1C), X},
    {SDL_SCANCODE_KP_ENTER, false, Code(13, 0x1C), Code(13, 0x1C), Code(10, 0x1C), X},
    {SDL_SCANCODE_UP, false, Code(0, 0x48), Code(0, 0x48), X, X},
    {SDL_SCANCODE_DOWN, false, Code(0, 0x50), Code(0, 0x50), X, X},
    {SDL_SCANCODE_LEFT, false, Code(0, 0x4B), Code(0, 0x4B), Code(0, 0x73), X},
    {SDL_SCANCODE_RIGHT, false, Code(0, 0x4D), Code(0, 0x4D), Code(0, 0x74), X},
    {SDL_SCANCODE_HOME, false, Code(0, 0x47), Code(0, 0x47), Code(0, 0x77), X},
    {SDL_SCANCODE_END, false, Code(0, 0x4F), Code(0, 0x4F), Code(0, 0x75), X},
    {SDL_SCANCODE_PAGEUP, false, Code(0, 0x49), Code(0, 0x49), Code(0, 0x84), X},
    {SDL_SCANCODE_PAGEDOWN, false, Code(0, 0x51), Code(0, 0x51), Code(0, 0x76), X},
    {SDL_SCANCODE_INSERT, false, Code(0, 0x52), Code(0, 0x52), X, X},
    {SDL_SCANCODE_DELETE, false, Code(0, 0x53), Code(0, 0x53), X, X},
    {SDL_SCANCODE_KP_8, true, Code(0, 0x48), Code(0, 0x48), X, X},
    {SDL_SCANCODE_KP_2, true, Code(0, 0x50), Code(0, 0x50), X, X},
    {SDL_SCANCODE_KP_4, true, Code(0, 0x4B), Code(0, 0x4B), Code(0, 0x73), X},
    {SDL_SCANCODE_KP_6, true, Code(0, 0x4D), Code(0, 0x4D), Code(0, 0x74), X},
    {SDL_SCANCODE_KP_7, true, Code(0, 0x47), Code(0, 0x47), Code(0, 0x77), X},
    {SDL_SCANCODE_KP_1, true, Code(0, 0x4F), Code(0, 0x4F), Code(0, 0x75), X},
    {SDL_SCANCODE_KP_9, true, Code(0, 0x49), Code(0, 0x49), Code(0, 0x84), X},
    {SDL_SCANCODE_KP_3, true, Code(0, 0x51), Code(0, 0x51), Code(0, 0x76), X},
    {SDL_SCANCODE_KP_0, true, Code(0, 0x52), Code(0, 0x52), X, X},
    {SDL_SCANCODE_KP_PERIOD, true, Code(0, 0x53), Code(0, 0x53), X, X},
    {SDL_SCANCODE_KP_5, true, X, X, X, X},
};

bool IsModifierOrLock(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
         scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
         scancode == SDL_SCANCODE_MODE || scancode == SDL_SCANCODE_APPLICATION;
}

// The letter a key stands for: the layout's, or where the layout has none (Cyrillic, Greek)
// the letter printed at that place on a US keyboard.
char LetterOf(const KeyPress& press) {
  if (press.key >= 'a' && press.key <= 'z') return static_cast<char>(press.key);
  if (press.scancode >= SDL_SCANCODE_A && press.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (press.scancode - SDL_SCANCODE_A));
  return 0;
}

// Alt with a character key: letters, the digit row, '-', '=' and Space.
std::uint16_t AltCode(const KeyPress& press) {
  if (const char letter = LetterOf(press); letter != 0) {
    const KeyStroke s = keys::AltLetter(letter);
    return Code(s.character, s.scan);
  }
  if (press.scancode >= SDL_SCANCODE_1 && press.scancode <= SDL_SCANCODE_0)
    return Code(0, static_cast<std::uint8_t>(0x78 + (press.scancode - SDL_SCANCODE_1)));
  switch (press.scancode) {
    case SDL_SCANCODE_MINUS:
      return Code(0, 0x82);
    case SDL_SCANCODE_EQUALS:
      return Code(0, 0x83);
    case SDL_SCANCODE_SPACE:
      return Code(32, 0x39);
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
  switch (press.key) {
    case '[':
      return Code(0x1B, 0x1A);
    case '\\':
      return Code(0x1C, 0x2B);
    case ']':
      return Code(0x1D, 0x1B);
    case '-':
      return Code(0x1F, 0x0C);
    default:
      break;
  }
  switch (press.scancode) {
    case SDL_SCANCODE_2:
      return Code(0, 0x03);
    case SDL_SCANCODE_6:
      return Code(0x1E, 0x07);
    case SDL_SCANCODE_SPACE:
      return Code(32, 0x39);
    default:
      return kUnreported;
  }
}

KeyMapping StrokeOrNothing(std::uint16_t code) {
  if (code == kUnreported) return {};
  return {KeyAction::Stroke, StrokeOf(code)};
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return keys::LetterScan(static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return static_cast<std::uint8_t>(0x02 + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
    return static_cast<std::uint8_t>(keys::kScanF1 + (scancode - SDL_SCANCODE_F1));
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return keys::kScanEnter;
    case SDL_SCANCODE_ESCAPE:
      return keys::kScanEsc;
    case SDL_SCANCODE_BACKSPACE:
      return keys::kScanBackspace;
    case SDL_SCANCODE_TAB:
      return keys::kScanTab;
    case SDL_SCANCODE_SPACE:
      return keys::kScanSpace;
    case SDL_SCANCODE_MINUS:
      return 0x0C;
    case SDL_SCANCODE_EQUALS:
      return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return 0x2B;
    case SDL_SCANCODE_SEMICOLON:
      return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
      return 0x28;
    case SDL_SCANCODE_GRAVE:
      return 0x29;
    case SDL_SCANCODE_COMMA:
      return 0x33;
    case SDL_SCANCODE_PERIOD:
      return 0x34;
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE:
      return 0x35;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 0x37;
    case SDL_SCANCODE_KP_MINUS:
      return 0x4A;
    case SDL_SCANCODE_KP_PLUS:
      return 0x4E;
    case SDL_SCANCODE_KP_7:
      return 0x47;
    case SDL_SCANCODE_KP_8:
      return 0x48;
    case SDL_SCANCODE_KP_9:
      return 0x49;
    case SDL_SCANCODE_KP_4:
      return 0x4B;
    case SDL_SCANCODE_KP_5:
      return 0x4C;
    case SDL_SCANCODE_KP_6:
      return 0x4D;
    case SDL_SCANCODE_KP_1:
      return 0x4F;
    case SDL_SCANCODE_KP_2:
      return 0x50;
    case SDL_SCANCODE_KP_3:
      return 0x51;
    case SDL_SCANCODE_KP_0:
      return 0x52;
    case SDL_SCANCODE_KP_PERIOD:
      return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 0x56;
    default:
      return 0;
  }
}

KeyMapping MapKeyPress(const KeyPress& press) {
  const std::uint16_t mod = press.modifiers;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool leftAlt = (mod & KMOD_LALT) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const SDL_Scancode sc = press.scancode;

  if (IsModifierOrLock(sc)) return {};
  // Ctrl-Break, also from Pause and Scroll Lock for keyboards without a Break legend.
  const bool breakKey = sc == SDL_SCANCODE_PAUSE || press.key == SDLK_PAUSE ||
                        sc == SDL_SCANCODE_SCROLLLOCK || press.key == SDLK_SCROLLLOCK;
  if (breakKey) return ctrl ? KeyMapping{KeyAction::Stroke, keys::CtrlBreak()} : KeyMapping{};
  if (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))
    return {KeyAction::ToggleFullscreen, {}};

  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    const int n = sc - SDL_SCANCODE_F1;
    const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : keys::kScanF1;
    return {KeyAction::Stroke, {0, static_cast<std::uint8_t>(base + n), false}};
  }
  const bool numLock = (mod & KMOD_NUM) != 0;
  for (const SpecialKey& special : kSpecialKeys) {
    if (special.scancode != sc) continue;
    if (special.keypad && numLock && !alt && !ctrl) return {KeyAction::Text, {}};
    return StrokeOrNothing(alt     ? special.alt
                           : ctrl  ? special.ctrl
                           : shift ? special.shift
                                   : special.plain);
  }
  if (PcScanCode(sc) == 0 && LetterOf(press) == 0 &&
      (press.key < 32 || press.key > 0x10FFFF || (press.key & SDLK_SCANCODE_MASK) != 0))
    return {};  // F11, F12, media and system keys

  if (leftAlt) return StrokeOrNothing(AltCode(press));
  if (ctrl) return StrokeOrNothing(CtrlCode(press));
  if (alt && (mod & KMOD_MODE) == 0) {
    // Right Alt alone: AltGr on many layouts, Alt on others. The typed text decides.
    const std::uint16_t code = AltCode(press);
    if (code == kUnreported) return {KeyAction::Text, {}};
    return {KeyAction::TextOrAlt, StrokeOf(code)};
  }
  return {KeyAction::Text, {}};
}

std::optional<pc::KeyStroke> StrokeForText(std::string_view utf8, SDL_Scancode scancode) {
  if (utf8.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t cp = NextUtf8(utf8, pos);
  if (cp < 32 || cp == 127) return std::nullopt;
  std::optional<std::uint8_t> code;
  if (cp < 128) {
    code = static_cast<std::uint8_t>(cp);
  } else {
    code = UnicodeToCp437(cp);
  }
  if (!code) return std::nullopt;
  std::uint8_t scan = PcScanCode(scancode);
  if (scan == 0 && cp < 128)
    if (const auto us = keys::CharacterKey(static_cast<char>(cp))) scan = us->scan;
  return pc::KeyStroke{*code, scan, false};
}

bool TextIsPlainKey(std::string_view utf8, const KeyPress& press) {
  if (utf8.empty()) return false;
  std::size_t pos = 0;
  char32_t cp = NextUtf8(utf8, pos);
  if (cp >= 'A' && cp <= 'Z') cp = cp - 'A' + 'a';
  return static_cast<SDL_Keycode>(cp) == press.key;
}

}  // namespace window
