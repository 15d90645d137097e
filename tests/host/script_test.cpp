// SPDX-License-Identifier: MIT
#include "host/headless/script.h"

#include <gtest/gtest.h>

#include "host/keys/bios_keys.h"

namespace {

using headless::ParseScript;

// Feeds script text to ParseScript and compares either the error message or the parsed commands;
// nothing is executed. The first test covers refusals, the other two cover how key names and typed
// text turn into keystrokes. Each command holds a variant in its action, and std::get throws if
// the parser chose another kind, which fails the test.
TEST(HeadlessScript, RefusesUnknownCommandsAndKeysNamingTheLine) {
  struct Case {
    // A std::string and not a char pointer, so that the case with a zero byte keeps all five of
    // its bytes.
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"wait 10\nfly away\n", "line 2: unknown command 'fly'"},
      {"# comment\n\nkey Enter Foo\n", "line 3: unknown key name 'Foo'"},
      {"key F11\n", "line 1: unknown key name 'F11'"},
      {"key Alt+1\n", "line 1: unknown key name 'Alt+1'"},
      {"wait\n", "line 1: wait needs a number of milliseconds from 0 to 3600000"},
      {"wait -5\n", "line 1: wait needs a number of milliseconds from 0 to 3600000"},
      // An hour of virtual time at most: a longer wait would cost days of CPU time.
      {"wait 3600001\n", "line 1: wait needs a number of milliseconds from 0 to 3600000"},
      {"wait 999999999999\n", "line 1: wait needs a number of milliseconds from 0 to 3600000"},
      // Bytes that are not printable ASCII are shown, not sent to the terminal.
      {"\x1b[2Jfly\n", "line 1: unknown command '\\x1b[2Jfly'"},
      {std::string("fl\0y\n", 5), "line 1: unknown command 'fl\\x00y'"},
      {"key Enter \xc3\xa9\n", "line 1: unknown key name '\\xc3\\xa9'"},
      {"idle now\n", "line 1: idle takes no argument"},
      {"dump\n", "line 1: dump needs a file name"},
      {"record\n", "line 1: record needs a file name ending in .gif"},
      {"record wipe.png\n", "line 1: record needs a file name ending in .gif"},
      {"record a.gif\nwait 5\nrecord b.gif\n",
       "line 3: record while a recording runs; stop it first"},
      {"record a.gif\nstop\nstop\n", "line 3: stop without a record before it"},
      {"record a.gif\nstop now\n", "line 2: stop takes no argument"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseScript(c.script);
    EXPECT_EQ(parsed.error, c.error) << c.script;
    // One bad line discards the whole script: the valid "wait 10" before "fly away" is not
    // returned either.
    EXPECT_TRUE(parsed.commands.empty());
  }
}

TEST(HeadlessScript, KeysBecomeBiosCodes) {
  const auto parsed =
      ParseScript("key Enter Esc Up F1 F10 Alt+F Ctrl+C Ctrl+Break Space a Z ;\ntype Hi there\n");
  ASSERT_EQ(parsed.error, "");
  // Each line gives one command however many keys it names, so twelve names and the typed text
  // make two. The assertion stops the test before the indexing below.
  ASSERT_EQ(parsed.commands.size(), 2u);
  const auto& keys = std::get<headless::KeysCommand>(parsed.commands[0].action).keys;
  // Each entry is character, scan code, and the flag set for Ctrl+Break alone. Keys without a
  // character carry 0 and are told apart by scan code: F1 is 0x3B and F10 is nine further, 0x44.
  // Ctrl+C gives 3, the letter's place in the alphabet, with the scan code of C.
  const std::vector<pc::KeyStroke> expected = {
      {13, 0x1C, false}, {27, 0x01, false},  {0, 0x48, false},   {0, 0x3B, false},
      {0, 0x44, false},  {0, 0x21, false},   {3, 0x2E, false},   {0, 0, true},
      {32, 0x39, false}, {'a', 0x1E, false}, {'Z', 0x2C, false}, {';', 0x27, false}};
  EXPECT_EQ(keys, expected);
  const auto& typed = std::get<headless::KeysCommand>(parsed.commands[1].action).keys;
  // "Hi there" is eight keys: the blank inside it, at index 2, is typed like a letter.
  ASSERT_EQ(typed.size(), 8u);
  EXPECT_EQ(typed[2].character, ' ');
  EXPECT_EQ(typed[7].character, 'e');
}

TEST(HeadlessScript, TypeTakesEverythingAfterOneBlank) {
  struct Case {
    std::string line;
    std::string typed;
  };
  // Only the first blank after the word separates; later and trailing ones are typed, while the
  // line ending, CR included, is not. So "type a b \r\n" types four characters, and a bare "type"
  // is a valid command with no keys.
  const Case cases[] = {
      {"type  \n", " "},  // two blanks: one Space
      {"type   \n", "  "}, {"type a b \r\n", "a b "}, {"  type x\n", "x"}, {"type\n", ""},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseScript(c.line);
    ASSERT_EQ(parsed.error, "") << c.line;
    ASSERT_EQ(parsed.commands.size(), 1u) << c.line;
    std::string typed;
    for (const pc::KeyStroke& key : std::get<headless::KeysCommand>(parsed.commands[0].action).keys)
      typed += static_cast<char>(key.character);
    EXPECT_EQ(typed, c.typed) << c.line;
  }
}

}  // namespace
