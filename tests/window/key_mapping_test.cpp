// Keyboard events through the window's mapping into the codes the program reads with
// ReadKeyCode (a character code, or 0 and then the scan code).
#include "host/window/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keys/bios_keys.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace {

using window::KeyAction;
using window::KeyPress;

// What the program reads for one stroke, with Ctrl-Break termination off as in the magazine.
std::vector<int> CodesRead(const pc::KeyStroke& stroke) {
  // Each call gets its own machine, so no key left over from one stroke can be read as the answer
  // to another. SetBreakTermination and ReadKeyCode take no machine argument, which is why the
  // scope stands before both.
  pc::Machine machine;
  pc::MachineScope scope(machine);
  // Ctrl+C and Ctrl+Break must come back as codes like any other key; the tests expect 3 for
  // Ctrl+Break.
  SetBreakTermination(false);
  machine.QueueKey(stroke);
  // Shift+F1 reads as 0 and then 0x54, while 'a' gives one value. The second read therefore
  // depends on the first: after a character key nothing more is queued.
  std::vector<int> codes{ReadKeyCode()};
  if (codes[0] == 0) codes.push_back(ReadKeyCode());
  return codes;
}

// The stroke a key press gives, following SDL_TEXTINPUT for text keys.
std::optional<pc::KeyStroke> StrokeOf(const KeyPress& press, const std::string& text) {
  // The key press alone decides the action. The text is looked at only for the two text actions,
  // so a case for any other key can leave it empty.
  const window::KeyMapping m = window::MapKeyPress(press);
  switch (m.action) {
    case KeyAction::Stroke:
      return m.stroke;
    case KeyAction::Text:
      return window::StrokeForText(text, press.scancode);
    case KeyAction::TextOrAlt:
      // When the text is just what the key types anyway, the layout has nothing of its own under
      // right Alt, and the Alt stroke prepared in the mapping counts. For the Q key, "q" gives
      // Alt+Q and "@" gives the character '@'.
      if (window::TextIsPlainKey(text, press)) return m.stroke;
      return window::StrokeForText(text, press.scancode);
    default:
      // None and ToggleFullscreen end here: the program gets no stroke for them.
      return std::nullopt;
  }
}

// The scancode is the key's position and the keycode is what the layout puts there. They are
// passed separately so that a case can make them differ, as on AZERTY.
KeyPress Key(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t mod = KMOD_NONE) {
  return {scancode, key, mod};
}

// Each press is followed through the window's mapping and compared with the stroke that KeyByName
// gives for the same name, so every name in the table must be one that KeyByName knows.
TEST(KeyMapping, EveryKeyTheHeadlessScriptNamesGivesItsCodes) {
  struct Case {
    std::string name;
    KeyPress press;
    std::string text;  // what SDL_TEXTINPUT brings, for text keys
  };
  // Names repeat on purpose: different presses, such as the grey Up and the keypad's 8, must end
  // in the same stroke. A key with empty text that was wrongly mapped to Text would yield no
  // stroke and fail.
  std::vector<Case> cases = {
      {"Enter", Key(SDL_SCANCODE_RETURN, SDLK_RETURN), ""},
      {"Enter", Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), ""},
      {"Esc", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), ""},
      {"Tab", Key(SDL_SCANCODE_TAB, SDLK_TAB), ""},
      {"Backspace", Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), ""},
      {"Space", Key(SDL_SCANCODE_SPACE, SDLK_SPACE), " "},
      {"Up", Key(SDL_SCANCODE_UP, SDLK_UP), ""},
      {"Down", Key(SDL_SCANCODE_DOWN, SDLK_DOWN), ""},
      {"Left", Key(SDL_SCANCODE_LEFT, SDLK_LEFT), ""},
      {"Right", Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), ""},
      {"PgUp", Key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), ""},
      {"PgDn", Key(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), ""},
      {"Home", Key(SDL_SCANCODE_HOME, SDLK_HOME), ""},
      {"End", Key(SDL_SCANCODE_END, SDLK_END), ""},
      {"Ins", Key(SDL_SCANCODE_INSERT, SDLK_INSERT), ""},
      {"Del", Key(SDL_SCANCODE_DELETE, SDLK_DELETE), ""},
      // The keypad's keys with Num Lock off, and Shift on the grey keys.
      {"Up", Key(SDL_SCANCODE_KP_8, SDLK_KP_8), ""},
      {"PgDn", Key(SDL_SCANCODE_KP_3, SDLK_KP_3), ""},
      {"Del", Key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), ""},
      {"Down", Key(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LSHIFT), ""},
      {"Ctrl+C", Key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), ""},
      {"Ctrl+C", Key(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL | KMOD_CAPS), ""},
      {"Ctrl+Break", Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), ""},
      {"Ctrl+Break", Key(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_RCTRL), ""},
      // Printable characters come from the layout: Shift and Caps Lock are already applied.
      {"a", Key(SDL_SCANCODE_A, SDLK_a), "a"},
      {"A", Key(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), "A"},
      {"A", Key(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS), "A"},
      {"!", Key(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), "!"},
      {"?", Key(SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_RSHIFT), "?"},
      {"~", Key(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_LSHIFT), "~"},
  };
  // SDL numbers F1 to F12 consecutively in both enumerations, so n = 10 lands on F10. The loop
  // stops there because F11 and F12 give the program nothing.
  for (int n = 1; n <= 10; ++n)
    // append, not "F" + std::to_string(n): g++ 12 at -O3 warns falsely (-Wrestrict) on a short
    // literal plus a temporary string.
    cases.push_back({std::string("F").append(std::to_string(n)),
                     Key(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n - 1), SDLK_F1 + n - 1), ""});
  // SDL's letter scancodes run in alphabetical order and its letter keycodes are the lower-case
  // ASCII codes: 'C' gives SDL_SCANCODE_C and 'c'.
  for (char c = 'A'; c <= 'Z'; ++c) {
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
    const SDL_Keycode key = c - 'A' + 'a';
    cases.push_back({std::string("Alt+") + c, Key(scancode, key, KMOD_LALT), ""});
    // Shift and Caps Lock held as well must not change an Alt stroke.
    cases.push_back(
        {std::string("Alt+") + c, Key(scancode, key, KMOD_LALT | KMOD_LSHIFT | KMOD_CAPS), ""});
    // The keycode stays lower case under Shift, so the capital can only come from the text.
    cases.push_back({std::string(1, c), Key(scancode, key, KMOD_LSHIFT), std::string(1, c)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " (scancode " + std::to_string(c.press.scancode) + ", mod " +
                 std::to_string(c.press.modifiers) + ")");
    const auto expected = keys::KeyByName(c.name);
    ASSERT_TRUE(expected.has_value());
    const auto stroke = StrokeOf(c.press, c.text);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(*stroke, *expected);
    // The stroke comparison is the stricter one for characters, since ReadKeyCode returns no scan
    // code for them. This one checks what the program finally sees.
    EXPECT_EQ(CodesRead(*stroke), CodesRead(*expected));
  }
}

TEST(KeyMapping, ModifierCombinationsGiveTheBiosCodes) {
  struct Case {
    const char* what;
    KeyPress press;
    std::vector<int> codes;  // as ReadKeyCode returns them
  };
  // Ctrl with a letter gives its place in the alphabet (A is 1, Z is 26), with or without Shift;
  // Alt gives 0 and the scan code. A Latin letter is taken from the layout, so AZERTY's A gives
  // 0x1E although it sits in the Q position. A Cyrillic character names no such letter, so the
  // position decides and the F key gives 6.
  const Case cases[] = {
      {"Ctrl+A", Key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {1}},
      {"Ctrl+Z", Key(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), {26}},
      {"Ctrl+Break", Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), {3}},
      {"Ctrl+Enter", Key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), {10}},
      {"Ctrl+Backspace", Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL), {127}},
      {"Ctrl+[", Key(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL), {27}},
      {"Shift+Tab", Key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), {0, 0x0F}},
      {"Shift+F1", Key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), {0, 0x54}},
      {"Ctrl+F10", Key(SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL), {0, 0x67}},
      {"Alt+F1", Key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT), {0, 0x68}},
      {"Alt+F with right Alt", Key(SDL_SCANCODE_F, SDLK_f, KMOD_LALT | KMOD_RALT), {0, 0x21}},
      {"Alt+1", Key(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), {0, 0x78}},
      {"Alt+0", Key(SDL_SCANCODE_0, SDLK_0, KMOD_LALT), {0, 0x81}},
      {"Ctrl+Left", Key(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), {0, 0x73}},
      {"Ctrl+PgUp", Key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_RCTRL), {0, 0x84}},
      {"Alt+A on AZERTY (the key marked A)", Key(SDL_SCANCODE_Q, SDLK_a, KMOD_LALT), {0, 0x1E}},
      {"Ctrl+F on a Cyrillic layout", Key(SDL_SCANCODE_F, 0x0430, KMOD_LCTRL), {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const window::KeyMapping m = window::MapKeyPress(c.press);
    // The stroke means something only for this action, so a wrong action ends the test before the
    // codes are compared.
    ASSERT_EQ(m.action, KeyAction::Stroke);
    EXPECT_EQ(CodesRead(m.stroke), c.codes);
  }
}

TEST(KeyMapping, KeysTheProgramNeverSees) {
  // Several of these keys do reach the program with other modifiers: Up alone has a stroke, and
  // Pause with Ctrl is Ctrl+Break. The modifiers are therefore part of each case.
  const KeyPress cases[] = {
      Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
      Key(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
      Key(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK),
      Key(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR),
      Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE),
      Key(SDL_SCANCODE_F11, SDLK_F11),
      Key(SDL_SCANCODE_F12, SDLK_F12),
      Key(SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL),
      Key(SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT),
      Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT),
      Key(SDL_SCANCODE_KP_5, SDLK_KP_5),
      Key(SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_LALT),
      Key(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY),
  };
  for (const KeyPress& press : cases) {
    SCOPED_TRACE("scancode " + std::to_string(press.scancode) + ", mod " +
                 std::to_string(press.modifiers));
    EXPECT_EQ(window::MapKeyPress(press).action, KeyAction::None);
  }
}

TEST(KeyMapping, AltEnterBelongsToTheWindow) {
  // Right Alt counts here as much as left Alt: with Enter it must not wait for text as it does
  // with a letter.
  for (const std::uint16_t alt : {KMOD_LALT, KMOD_RALT})
    for (const SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER})
      EXPECT_EQ(window::MapKeyPress(Key(enter, SDLK_RETURN, alt)).action,
                KeyAction::ToggleFullscreen);
}

TEST(KeyMapping, RightAltIsAltGrWhenTheLayoutTypesSomething) {
  const KeyPress q = Key(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT);
  // The key press cannot tell AltGr from Alt, so the decision is left until the text is known.
  ASSERT_EQ(window::MapKeyPress(q).action, KeyAction::TextOrAlt);
  EXPECT_EQ(StrokeOf(q, "@"), (pc::KeyStroke{'@', 0x10, false}));  // German AltGr+Q
  EXPECT_EQ(StrokeOf(q, "q"), keys::AltLetter('q'));               // US: right Alt is Alt
  // Text that cannot be converted drops the key; it does not fall back to Alt+Q.
  EXPECT_EQ(StrokeOf(q, "\xE2\x82\xAC"), std::nullopt);  // a euro sign: not in the code page
}

TEST(KeyMapping, TypedTextBecomesCodePage437WithThePhysicalKeysScanCode) {
  struct Case {
    std::string text;
    SDL_Scancode scancode;
    std::optional<pc::KeyStroke> stroke;
  };
  // The UTF-8 bytes C3 A9 become 130 and C3 BC become 129. With no physical key known, 'z' still
  // gets its usual scan code 0x2C, while u umlaut gets 0. Empty text and the DEL character give no
  // stroke.
  const Case cases[] = {
      {"a", SDL_SCANCODE_Q, pc::KeyStroke{'a', 0x10, false}},  // AZERTY: 'a' sits on the Q key
      {"\xC3\xA9", SDL_SCANCODE_2, pc::KeyStroke{130, 0x03, false}},     // e acute
      {"\xC3\xBC", SDL_SCANCODE_UNKNOWN, pc::KeyStroke{129, 0, false}},  // from an input method
      {"7", SDL_SCANCODE_KP_7, pc::KeyStroke{'7', 0x47, false}},  // the keypad with Num Lock on
      {"z", SDL_SCANCODE_UNKNOWN, pc::KeyStroke{'z', 0x2C, false}},
      {"\x7F", SDL_SCANCODE_DELETE, std::nullopt},
      {"", SDL_SCANCODE_A, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(window::StrokeForText(c.text, c.scancode), c.stroke);
  }
  // Num Lock makes the keypad's 7 a text key; with it off, the keypad keys in the first test are
  // cursor keys.
  EXPECT_EQ(window::MapKeyPress(Key(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM)).action,
            KeyAction::Text);
}

}  // namespace
