// SPDX-License-Identifier: MIT
// Key presses through the shared key mapping into the codes the program reads with
// ReadKeyCode (a character code, or 0 and then the scan code).
#include "host/keys/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keys/bios_keys.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace {

using keys::KeyAction;
using keys::KeyPress;
using keys::PhysicalKey;
namespace mods = keys::mods;

// The letter key at a US keyboard's position of `letter`.
PhysicalKey Letter(char letter) { return keys::Offset(PhysicalKey::A, letter - 'a'); }

// What the program reads for one stroke, with Ctrl-Break termination off as in the magazine.
std::vector<int> CodesRead(const pc::KeyStroke& stroke) {
  // Each stroke gets a machine of its own, so nothing left over from one case can be read in the
  // next. The scope makes that machine current, which the console calls below rely on: they take
  // no machine argument.
  pc::Machine machine;
  pc::MachineScope scope(machine);
  // This has to come before the read: the tables below include Ctrl+Break and expect to read it as
  // plain code 3, not to have it end the program.
  SetBreakTermination(false);
  machine.QueueKey(stroke);
  std::vector<int> codes{ReadKeyCode()};
  // A leading 0 announces a second code, so Shift+Tab reads as 0 and then 0x0F, while Ctrl+A reads
  // as 1 alone. Reading twice regardless would leave the second read waiting for a key that nobody
  // queues.
  if (codes[0] == 0) codes.push_back(ReadKeyCode());
  return codes;
}

// The stroke a key press gives, following the typed text for text keys.
std::optional<pc::KeyStroke> StrokeOf(const KeyPress& press, const std::string& text) {
  // MapKeyPress sees the key, its character and the modifiers, but not the typed text. For text
  // keys it can therefore answer no more than that the text decides, and this helper then finishes
  // the job as a front-end would.
  const keys::KeyMapping m = keys::MapKeyPress(press);
  switch (m.action) {
    case KeyAction::Stroke:
      return m.stroke;
    case KeyAction::Text:
      return keys::StrokeForText(text, press.key);
    case KeyAction::TextOrAlt:
      // Right Alt may be Alt or AltGr, and the text tells which. If it is just the key's own
      // character, as "q" on the Q key, the layout added nothing and the Alt stroke carried in the
      // mapping stands. Any other text, such as "@", was typed with AltGr and is converted like
      // ordinary text.
      if (keys::TextIsPlainKey(text, press)) return m.stroke;
      return keys::StrokeForText(text, press.key);
    default:
      // None, Screenshot and ToggleFullscreen end here: they hand the program no stroke, so a
      // table row that maps to one of them fails its has_value check.
      return std::nullopt;
  }
}

// The character is the one the key bears without modifiers, or 0 for a key that types none:
// Shift+1 is passed as '1' with kShift, and the "!" arrives separately as typed text.
KeyPress Key(PhysicalKey key, char32_t character, std::uint16_t mod = 0) {
  return {key, character, mod};
}

// Ties two routes to the same stroke together: a key press through the mapping, and the key's name
// as looked up by KeyByName. Several presses may share a name, as Return and KeypadEnter do, and
// each must give exactly the stroke of that name.
TEST(KeyMapping, EveryKeyTheHeadlessScriptNamesGivesItsCodes) {
  struct Case {
    std::string name;
    KeyPress press;
    std::string text;  // the typed text, for text keys
  };
  // Not const, because the function keys and letters are appended by the loops below.
  std::vector<Case> cases = {
      {"Enter", Key(PhysicalKey::Return, 0), ""},
      {"Enter", Key(PhysicalKey::KeypadEnter, 0), ""},
      {"Esc", Key(PhysicalKey::Escape, 0), ""},
      {"Tab", Key(PhysicalKey::Tab, 0), ""},
      {"Backspace", Key(PhysicalKey::Backspace, 0), ""},
      {"Space", Key(PhysicalKey::Space, ' '), " "},
      {"Up", Key(PhysicalKey::Up, 0), ""},
      {"Down", Key(PhysicalKey::Down, 0), ""},
      {"Left", Key(PhysicalKey::Left, 0), ""},
      {"Right", Key(PhysicalKey::Right, 0), ""},
      {"PgUp", Key(PhysicalKey::PageUp, 0), ""},
      {"PgDn", Key(PhysicalKey::PageDown, 0), ""},
      {"Home", Key(PhysicalKey::Home, 0), ""},
      {"End", Key(PhysicalKey::End, 0), ""},
      {"Ins", Key(PhysicalKey::Insert, 0), ""},
      {"Del", Key(PhysicalKey::Delete, 0), ""},
      // The keypad's keys with Num Lock off, and Shift on the grey keys.
      {"Up", Key(PhysicalKey::Keypad8, 0), ""},
      {"PgDn", Key(PhysicalKey::Keypad3, 0), ""},
      {"Del", Key(PhysicalKey::KeypadPeriod, 0), ""},
      {"Down", Key(PhysicalKey::Down, 0, mods::kShift), ""},
      {"Ctrl+C", Key(Letter('c'), 'c', mods::kCtrl), ""},
      {"Ctrl+C", Key(Letter('c'), 'c', mods::kCtrl | mods::kCapsLock), ""},
      {"Ctrl+Left", Key(PhysicalKey::Left, 0, mods::kCtrl), ""},
      {"Ctrl+Right", Key(PhysicalKey::Right, 0, mods::kCtrl), ""},
      {"Ctrl+Home", Key(PhysicalKey::Home, 0, mods::kCtrl), ""},
      {"Ctrl+End", Key(PhysicalKey::End, 0, mods::kCtrl), ""},
      {"Ctrl+PgUp", Key(PhysicalKey::PageUp, 0, mods::kCtrl), ""},
      {"Ctrl+PgDn", Key(PhysicalKey::PageDown, 0, mods::kCtrl), ""},
      {"Ctrl+Break", Key(PhysicalKey::Pause, 0, mods::kCtrl), ""},
      {"Ctrl+Break", Key(PhysicalKey::ScrollLock, 0, mods::kCtrl), ""},
      // Printable characters come from the layout: Shift and Caps Lock are already applied.
      {"a", Key(Letter('a'), 'a'), "a"},
      {"A", Key(Letter('a'), 'a', mods::kShift), "A"},
      {"A", Key(Letter('a'), 'a', mods::kCapsLock), "A"},
      {"!", Key(PhysicalKey::Digit1, '1', mods::kShift), "!"},
      {"?", Key(PhysicalKey::Slash, '/', mods::kShift), "?"},
      {"~", Key(PhysicalKey::Grave, '`', mods::kShift), "~"},
  };
  // Counts up from F1, so it relies on the physical key values of F1 to F10 being consecutive. It
  // stops at 10 because F11 gives the program nothing and F12 alone takes a screenshot, as later
  // tests check.
  for (int n = 1; n <= 10; ++n)
    // append, not "F" + std::to_string(n): g++ 12 at -O3 warns falsely (-Wrestrict) on a short
    // string concatenation.
    cases.push_back({std::string("F").append(std::to_string(n)),
                     Key(keys::Offset(PhysicalKey::F1, n - 1), 0), ""});
  // Adds three cases a letter, 78 in all: Alt, Alt with Shift and Caps Lock, which must change
  // nothing, and Shift alone. The Alt cases carry no text on purpose: were they mapped as text,
  // the empty string would give no stroke and the case would fail.
  for (char c = 'A'; c <= 'Z'; ++c) {
    // Letter counts from 'a', so the capital is lowered first: 'C' - 'A' + 'a' is 'c', two places
    // after PhysicalKey::A.
    const PhysicalKey scancode = Letter(static_cast<char>(c - 'A' + 'a'));
    const char32_t key = static_cast<char32_t>(c - 'A' + 'a');
    cases.push_back({std::string("Alt+") + c, Key(scancode, key, mods::kLeftAlt), ""});
    cases.push_back({std::string("Alt+") + c,
                     Key(scancode, key, mods::kLeftAlt | mods::kShift | mods::kCapsLock), ""});
    cases.push_back({std::string(1, c), Key(scancode, key, mods::kShift), std::string(1, c)});
  }
  for (const Case& c : cases) {
    // Names repeat in the table, so the scancode and modifiers are added to tell a failing "Up" on
    // the keypad from one on the grey keys.
    SCOPED_TRACE(c.name + " (scancode " + std::to_string(static_cast<int>(c.press.key)) + ", mod " +
                 std::to_string(c.press.modifiers) + ")");
    const auto expected = keys::KeyByName(c.name);
    // An assertion rather than an expectation, as the optional is dereferenced below.
    ASSERT_TRUE(expected.has_value());
    const auto stroke = StrokeOf(c.press, c.text);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(*stroke, *expected);
    EXPECT_EQ(CodesRead(*stroke), CodesRead(*expected));
  }
}

// Checks against literal numbers instead of KeyByName, so a mistake shared by the name table and
// the mapping still shows up here.
TEST(KeyMapping, ModifierCombinationsGiveTheBiosCodes) {
  struct Case {
    const char* what;
    KeyPress press;
    std::vector<int> codes;  // as ReadKeyCode returns them
  };
  // Ctrl with a letter gives its place in the alphabet: A is 1, F is 6, and Z is 26 even with
  // Shift held. The last two rows set the rule for layouts. The AZERTY press sits at the Q
  // position but bears 'a', and gives A's scan code 0x1E, so the character wins. The Cyrillic
  // press bears 0x0430, which is no Latin letter, so the key's position decides and F gives 6.
  const Case cases[] = {
      {"Ctrl+A", Key(Letter('a'), 'a', mods::kCtrl), {1}},
      {"Ctrl+Z", Key(Letter('z'), 'z', mods::kCtrl | mods::kShift), {26}},
      {"Ctrl+Break", Key(PhysicalKey::Pause, 0, mods::kCtrl), {3}},
      {"Ctrl+Enter", Key(PhysicalKey::Return, 0, mods::kCtrl), {10}},
      {"Ctrl+Backspace", Key(PhysicalKey::Backspace, 0, mods::kCtrl), {127}},
      {"Ctrl+[", Key(PhysicalKey::LeftBracket, '[', mods::kCtrl), {27}},
      {"Shift+Tab", Key(PhysicalKey::Tab, 0, mods::kShift), {0, 0x0F}},
      {"Shift+F1", Key(PhysicalKey::F1, 0, mods::kShift), {0, 0x54}},
      {"Ctrl+F10", Key(PhysicalKey::F10, 0, mods::kCtrl), {0, 0x67}},
      {"Alt+F1", Key(PhysicalKey::F1, 0, mods::kLeftAlt), {0, 0x68}},
      {"Alt+F with right Alt", Key(Letter('f'), 'f', mods::kLeftAlt | mods::kRightAlt), {0, 0x21}},
      {"Alt+1", Key(PhysicalKey::Digit1, '1', mods::kLeftAlt), {0, 0x78}},
      {"Alt+0", Key(PhysicalKey::Digit0, '0', mods::kLeftAlt), {0, 0x81}},
      {"Ctrl+Left", Key(PhysicalKey::Left, 0, mods::kCtrl), {0, 0x73}},
      {"Ctrl+PgUp", Key(PhysicalKey::PageUp, 0, mods::kCtrl), {0, 0x84}},
      {"Alt+A on AZERTY (the key marked A)", Key(Letter('q'), 'a', mods::kLeftAlt), {0, 0x1E}},
      {"Ctrl+F on a Cyrillic layout", Key(Letter('f'), 0x0430, mods::kCtrl), {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const keys::KeyMapping m = keys::MapKeyPress(c.press);
    // These combinations must be settled without any typed text, so the stroke is taken straight
    // from the mapping and StrokeOf is not needed.
    ASSERT_EQ(m.action, KeyAction::Stroke);
    EXPECT_EQ(CodesRead(m.stroke), c.codes);
  }
}

TEST(KeyMapping, KeysTheProgramNeverSees) {
  // Some rows differ from a working press by a modifier alone: Pause does nothing by itself but is
  // Break with Ctrl, F12 takes a screenshot until Shift is added, and Up loses its code when Ctrl
  // or Alt is held.
  const KeyPress cases[] = {
      Key(PhysicalKey::LeftShift, 0, mods::kShift),
      Key(PhysicalKey::LeftAlt, 0, mods::kLeftAlt),
      Key(PhysicalKey::CapsLock, 0),
      Key(PhysicalKey::NumLock, 0),
      Key(PhysicalKey::Pause, 0),
      Key(PhysicalKey::F11, 0),
      Key(PhysicalKey::F12, 0, mods::kShift),
      Key(PhysicalKey::Up, 0, mods::kCtrl),
      Key(PhysicalKey::Up, 0, mods::kLeftAlt),
      Key(PhysicalKey::Escape, 0, mods::kLeftAlt),
      Key(PhysicalKey::Keypad5, 0),
      Key(PhysicalKey::Period, '.', mods::kLeftAlt),
      Key(static_cast<PhysicalKey>(261), 0),  // a media key
  };
  for (const KeyPress& press : cases) {
    SCOPED_TRACE("scancode " + std::to_string(static_cast<int>(press.key)) + ", mod " +
                 std::to_string(press.modifiers));
    EXPECT_EQ(keys::MapKeyPress(press).action, KeyAction::None);
  }
}

// Left Alt does not stop Print Screen from taking the screenshot, whereas Shift does stop F12, as
// the test above shows.
TEST(KeyMapping, PrintScreenAndF12AloneTakeAScreenshot) {
  for (const KeyPress& press : {Key(PhysicalKey::PrintScreen, 0), Key(PhysicalKey::F12, 0),
                                Key(PhysicalKey::PrintScreen, 0, mods::kLeftAlt)})
    EXPECT_EQ(keys::MapKeyPress(press).action, KeyAction::Screenshot);
}

// Either Alt with either Enter key toggles full screen, four combinations in all, so none of them
// arrives as a stroke. Enter with Ctrl still does, as code 10.
TEST(KeyMapping, AltEnterBelongsToTheWindow) {
  for (const std::uint16_t alt : {mods::kLeftAlt, mods::kRightAlt})
    for (const PhysicalKey enter : {PhysicalKey::Return, PhysicalKey::KeypadEnter})
      EXPECT_EQ(keys::MapKeyPress(Key(enter, 0, alt)).action, KeyAction::ToggleFullscreen);
}

TEST(KeyMapping, RightAltIsAltGrWhenTheLayoutTypesSomething) {
  const KeyPress q = Key(Letter('q'), 'q', mods::kRightAlt);
  // The press alone cannot settle the matter, so the answer must be TextOrAlt; the three lines
  // below then feed the same press different texts.
  ASSERT_EQ(keys::MapKeyPress(q).action, KeyAction::TextOrAlt);
  EXPECT_EQ(StrokeOf(q, "@"), (pc::KeyStroke{'@', 0x10, false}));  // German AltGr+Q
  EXPECT_EQ(StrokeOf(q, "q"), keys::AltLetter('q'));               // US: right Alt is Alt
  // The result is no stroke at all, not a fallback to Alt+Q: the layout did type something, even
  // though it cannot be represented.
  EXPECT_EQ(StrokeOf(q, "\xE2\x82\xAC"), std::nullopt);  // a euro sign: not in the code page
}

// The character code comes from the text and the scan code from the key pressed, so the two may
// disagree, as 'a' with 0x10 does. With no known key, a plain 'z' still gets its usual scan code
// 0x2C, while the u umlaut gets 0.
TEST(KeyMapping, TypedTextBecomesCodePage437WithThePhysicalKeysScanCode) {
  struct Case {
    std::string text;
    PhysicalKey scancode;
    // Empty when the text gives no stroke, as for the DEL character or for no text at all.
    std::optional<pc::KeyStroke> stroke;
  };
  const Case cases[] = {
      {"a", Letter('q'), pc::KeyStroke{'a', 0x10, false}},  // AZERTY: 'a' sits on the Q key
      {"\xC3\xA9", PhysicalKey::Digit2, pc::KeyStroke{130, 0x03, false}},  // e acute
      {"\xC3\xBC", PhysicalKey::Unknown, pc::KeyStroke{129, 0, false}},    // from an input method
      {"7", PhysicalKey::Keypad7, pc::KeyStroke{'7', 0x47, false}},  // the keypad with Num Lock on
      {"z", PhysicalKey::Unknown, pc::KeyStroke{'z', 0x2C, false}},
      {"\x7F", PhysicalKey::Delete, std::nullopt},
      {"", Letter('a'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(keys::StrokeForText(c.text, c.scancode), c.stroke);
  }
  // Num Lock turns the keypad key into a text key even though its character is 0; without it, the
  // first test expects Keypad8 to be Up.
  EXPECT_EQ(keys::MapKeyPress(Key(PhysicalKey::Keypad7, 0, mods::kNumLock)).action,
            KeyAction::Text);
}

}  // namespace
