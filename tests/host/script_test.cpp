#include "host/headless/script.h"

#include <gtest/gtest.h>

#include "host/keys/bios_keys.h"

namespace {

using headless::ParseScript;

TEST(HeadlessScript, RefusesUnknownCommandsAndKeysNamingTheLine) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"wait 10\nfly away\n", "line 2: unknown command 'fly'"},
      {"# comment\n\nkey Enter Foo\n", "line 3: unknown key name 'Foo'"},
      {"key F11\n", "line 1: unknown key name 'F11'"},
      {"key Alt+1\n", "line 1: unknown key name 'Alt+1'"},
      {"wait\n", "line 1: wait needs a number of milliseconds"},
      {"wait -5\n", "line 1: wait needs a number of milliseconds"},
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
    EXPECT_TRUE(parsed.commands.empty());
  }
}

TEST(HeadlessScript, KeysBecomeBiosCodes) {
  const auto parsed =
      ParseScript("key Enter Esc Up F1 F10 Alt+F Ctrl+C Ctrl+Break Space a Z ;\ntype Hi there\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.commands.size(), 2u);
  const auto& keys = std::get<headless::KeysCommand>(parsed.commands[0].action).keys;
  const std::vector<pc::KeyStroke> expected = {
      {13, 0x1C, false}, {27, 0x01, false},  {0, 0x48, false},   {0, 0x3B, false},
      {0, 0x44, false},  {0, 0x21, false},   {3, 0x2E, false},   {0, 0, true},
      {32, 0x39, false}, {'a', 0x1E, false}, {'Z', 0x2C, false}, {';', 0x27, false}};
  EXPECT_EQ(keys, expected);
  const auto& typed = std::get<headless::KeysCommand>(parsed.commands[1].action).keys;
  ASSERT_EQ(typed.size(), 8u);
  EXPECT_EQ(typed[2].character, ' ');
  EXPECT_EQ(typed[7].character, 'e');
}

}  // namespace
