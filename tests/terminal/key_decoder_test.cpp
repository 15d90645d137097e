// SPDX-License-Identifier: MIT
// Terminal bytes to BIOS keys: every key a script can name, in the encodings terminals send,
// the lone Esc against the start of a sequence, and the terminal's answers to our queries.
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keys/bios_keys.h"

namespace terminal {
namespace {

constexpr std::int64_t kWait = 25'000;

std::vector<InputEvent> Decode(std::string_view bytes) {
  KeyDecoder decoder(kWait);
  std::vector<InputEvent> out;
  decoder.Feed(bytes, 0, out);
  decoder.Expire(kWait, out);
  return out;
}

std::vector<pc::KeyStroke> Keys(const std::vector<InputEvent>& events) {
  std::vector<pc::KeyStroke> keys;
  for (const InputEvent& e : events)
    if (e.kind == InputEvent::Kind::Key) keys.push_back(e.key);
  return keys;
}

pc::KeyStroke Named(std::string_view name) { return *keys::KeyByName(name); }

struct NamedCase {
  std::string_view name;
  std::string_view bytes;
};

// Every key name of the headless script, in each encoding common terminals send for it.
const NamedCase kNamedCases[] = {
    {"Enter", "\r"},
    {"Enter", "\n"},
    {"Enter", "\x1bOM"},
    {"Enter", "\x1b[13u"},
    {"Esc", "\x1b"},
    {"Esc", "\x1b[27u"},
    {"Up", "\x1b[A"},
    {"Up", "\x1bOA"},
    {"Up", "\x1b[1;5A"},
    {"Down", "\x1b[B"},
    {"Down", "\x1bOB"},
    {"Right", "\x1b[C"},
    {"Right", "\x1bOC"},
    {"Left", "\x1b[D"},
    {"Left", "\x1bOD"},
    {"PgUp", "\x1b[5~"},
    {"PgDn", "\x1b[6~"},
    {"PgDn", "\x1b[6;2~"},
    {"Home", "\x1b[H"},
    {"Home", "\x1bOH"},
    {"Home", "\x1b[1~"},
    {"Home", "\x1b[7~"},
    {"End", "\x1b[F"},
    {"End", "\x1bOF"},
    {"End", "\x1b[4~"},
    {"End", "\x1b[8~"},
    {"Ins", "\x1b[2~"},
    // Ctrl with the arrows and the page keys: xterm's modifier parameter 5.
    {"Ctrl+Left", "\x1b[1;5D"},
    {"Ctrl+Right", "\x1b[1;5C"},
    {"Ctrl+Right", "\x1b[1;7C"},
    {"Ctrl+Home", "\x1b[1;5H"},
    {"Ctrl+End", "\x1b[1;5F"},
    {"Ctrl+PgUp", "\x1b[5;5~"},
    {"Ctrl+PgDn", "\x1b[6;5~"},
    {"Del", "\x1b[3~"},
    // F1-F4: xterm and VTE (SS3), VT220 and rxvt (CSI 11~), the Linux console (CSI [ A),
    // xterm with modifiers and kitty (CSI 1;m P, CSI P).
    {"F1", "\x1bOP"},
    {"F1", "\x1b[11~"},
    {"F1", "\x1b[[A"},
    {"F1", "\x1b[1;2P"},
    {"F1", "\x1b[P"},
    {"F2", "\x1bOQ"},
    {"F2", "\x1b[12~"},
    {"F2", "\x1b[[B"},
    {"F3", "\x1bOR"},
    {"F3", "\x1b[13~"},
    {"F3", "\x1b[[C"},
    {"F4", "\x1bOS"},
    {"F4", "\x1b[14~"},
    {"F4", "\x1b[[D"},
    {"F5", "\x1b[15~"},
    {"F5", "\x1b[[E"},
    {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},
    {"F8", "\x1b[19~"},
    {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},
    {"Alt+F",
     "\x1b"
     "f"},
    {"Alt+F",
     "\x1b"
     "F"},
    {"Alt+F", "\x1b[102;3u"},
    {"Alt+A",
     "\x1b"
     "a"},
    {"Alt+Z", "\x1bz"},
    {"Alt+O", "\x1bO"},
    {"Alt+X", "\x1b[120;3u"},
    {"Ctrl+C", "\x03"},
    {"Ctrl+C", "\x1b[99;5u"},
    {"Ctrl+Break", "\x1c"},
    {"Ctrl+Break", "\x1b[57362;5u"},
    {"Space", " "},
    {"Tab", "\t"},
    {"Tab", "\x1b[9u"},
    {"Backspace", "\x7f"},
    {"Backspace", "\x08"},
    {"Backspace", "\x1b[127u"},
};

TEST(KeyDecoder, EveryScriptKeyInEveryCommonEncoding) {
  for (const NamedCase& c : kNamedCases) {
    SCOPED_TRACE(std::string(c.name) + " from " + testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(Keys(Decode(c.bytes)), std::vector<pc::KeyStroke>{Named(c.name)});
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string alt = std::string("Alt+") + letter;
    EXPECT_EQ(Keys(Decode(std::string("\x1b") + static_cast<char>(letter - 'A' + 'a'))),
              std::vector<pc::KeyStroke>{Named(alt)})
        << alt;
  }
  for (int ch = 32; ch <= 126; ++ch) {
    const std::string text(1, static_cast<char>(ch));
    EXPECT_EQ(Keys(Decode(text)), std::vector<pc::KeyStroke>{Named(text)}) << text;
  }
}

TEST(KeyDecoder, ControlLettersAndCodePageCharacters) {
  EXPECT_EQ(Keys(Decode("\x01\x1a")), (std::vector{keys::CtrlLetter('a'), keys::CtrlLetter('z')}));
  EXPECT_EQ(Keys(Decode("\x1b[97;5u")), std::vector{keys::CtrlLetter('a')});
  // UTF-8 input becomes the code page 437 character; what the code page lacks is dropped.
  EXPECT_EQ(Keys(Decode("\xc3\xa9\xe2\x82\xac\xc3\xb1")),
            (std::vector<pc::KeyStroke>{{0x82, 0, false}, {0xA4, 0, false}}));
  // Shifted letters under the kitty protocol; key releases are ignored.
  EXPECT_EQ(Keys(Decode("\x1b[97;2u\x1b[97;1:3u")), std::vector{*keys::CharacterKey('A')});
}

TEST(KeyDecoder, LoneEscWaitsForTheSequenceThenArrivesOnTime) {
  KeyDecoder decoder(kWait);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), 1000 + kWait);
  decoder.Expire(1000 + kWait - 1, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(1000 + kWait, out);
  EXPECT_EQ(Keys(out), std::vector{Named("Esc")});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoder, SequencesSplitAcrossReadsStayWhole) {
  struct Case {
    std::vector<std::string> parts;  // fed 5 ms apart
    std::vector<std::string_view> keys;
  };
  const Case cases[] = {
      {{"\x1b", "[A"}, {"Up"}},     {{"\x1b[", "1", "1~"}, {"F1"}},
      {{"\x1bO", "P"}, {"F1"}},     {{"\x1b[[", "A"}, {"F1"}},
      {{"\x1b", "f"}, {"Alt+F"}},   {{"\x1b\x1b", "[B"}, {"Esc", "Down"}},
      {{"\xc3", "\xa9"}, {"\x82"}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(kWait);
    std::vector<InputEvent> out;
    std::int64_t t = 0;
    for (const std::string& part : c.parts) decoder.Feed(part, t += 5000, out);
    decoder.Expire(t + kWait, out);
    std::vector<pc::KeyStroke> expected;
    for (std::string_view name : c.keys)
      expected.push_back(name == "\x82" ? pc::KeyStroke{0x82, 0, false} : Named(name));
    EXPECT_EQ(Keys(out), expected) << testing::PrintToString(c.parts);
  }
}

TEST(KeyDecoder, AByteAfterTheWaitFollowsAnEscOfItsOwn) {
  KeyDecoder decoder(kWait);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b", 0, out);
  decoder.Feed("f", kWait + 1, out);
  EXPECT_EQ(Keys(out), (std::vector{Named("Esc"), Named("f")}));
  // A sequence cut off by the wait: Esc, then what followed it as typed keys.
  EXPECT_EQ(Keys(Decode("\x1b[")), (std::vector{Named("Esc"), Named("[")}));
}

TEST(KeyDecoder, AnswersToQueriesAmongKeys) {
  const std::vector<InputEvent> events =
      Decode("a\x1b[?1u\x1b[?2026;2$yb\x1b[?62;22c\x1b[?1049;1$y");
  const std::vector<InputEvent> expected = {
      {InputEvent::Kind::Key, Named("a"), 0},
      {InputEvent::Kind::KittyFlags, {}, 1},
      {InputEvent::Kind::SyncOutputMode, {}, 2},
      {InputEvent::Kind::Key, Named("b"), 0},
      {InputEvent::Kind::DeviceAttributes, {}, 62, 0, 1u << 22},
  };
  EXPECT_EQ(events, expected);
}

TEST(KeyDecoder, AnswersAboutGraphicsAndColours) {
  using Kind = InputEvent::Kind;
  struct Case {
    std::string_view bytes;
    std::vector<InputEvent> events;
  };
  const Case cases[] = {
      // xterm -ti vt340: sixel is attribute 4.
      {"\x1b[?63;1;2;4;6;9;15;16;22;28c",
       {{Kind::DeviceAttributes,
         {},
         63,
         0,
         1u << 1 | 1u << 2 | 1u << 4 | 1u << 6 | 1u << 9 | 1u << 15 | 1u << 16 | 1u << 22 |
             1u << 28}}},
      // XTSMGRAPHICS: colour registers, the largest image; a failed item says nothing.
      {"\x1b[?1;0;1024S\x1b[?2;0;780;520S\x1b[?2;3;0S",
       {{Kind::SixelRegisters, {}, 1024}, {Kind::SixelGeometry, {}, 780, 520}}},
      // Window reports: height before width.
      {"\x1b[6;20;10t\x1b[4;500;800t",
       {{Kind::CellPixels, {}, 10, 20}, {Kind::TextAreaPixels, {}, 800, 500}}},
      // The kitty graphics answer to our query (i=31), ended by ST or BEL; other ids ignored.
      {"\x1b_Gi=31;OK\x1b\\", {{Kind::KittyGraphics, {}, 1}}},
      {"\x1b_Gi=31;ENOENT:no such thing\x07", {{Kind::KittyGraphics, {}, 0}}},
      {"\x1b_Gi=7;OK\x1b\\", {}},
      // XTGETTCAP colors = 256, in hex; an unknown name (0 + r) says nothing.
      {"\x1bP1+r636f6c6f7273=323536\x1b\\", {{Kind::TerminalColours, {}, 256}}},
      {"\x1bP0+r636f6c6f7273\x1b\\", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.events) << testing::PrintToString(std::string(c.bytes));
    // Keys around them are still keys.
    std::vector<InputEvent> expected = {{Kind::Key, Named("a")}};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    expected.push_back({Kind::Key, Named("b")});
    EXPECT_EQ(Decode("a" + std::string(c.bytes) + "b"), expected);
  }
}

TEST(KeyDecoder, AnswersStillDueAreCollectedAcrossSlowReadsAndNeverTyped) {
  // A terminal (or a link to it) that sends its answers in pieces far more than the escape
  // wait apart: while answers are due, each piece waits for the rest.
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[6;20;10t\x1b[?62;4c"},
      {"\x1b[6;", "20;10t\x1b[?6", "2;4c"},
      {"\x1b_Gi=31;O", "K\x1b", "\\\x1b[?62c"},
      {"\x1bP1+r636f6c6f7273=3", "23536\x1b\\", "\x1b[?62c"},
  };
  for (const auto& parts : splits) {
    SCOPED_TRACE(parts[0]);
    KeyDecoder decoder(kWait);
    decoder.ExpectAnswers(1'000'000);
    std::vector<InputEvent> out;
    std::int64_t t = 0;
    for (const std::string& part : parts) {
      decoder.Feed(part, t, out);
      t += 300'000;  // twelve times the escape wait
      decoder.Expire(t, out);
    }
    EXPECT_TRUE(Keys(out).empty());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().kind, InputEvent::Kind::DeviceAttributes);
    EXPECT_FALSE(decoder.Deadline().has_value());
  }
  // Once the closing answer came, a lone Esc is a key after the usual wait again.
  KeyDecoder decoder(kWait);
  decoder.ExpectAnswers(1'000'000);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b[?62c\x1b", 0, out);
  EXPECT_EQ(decoder.Deadline(), kWait);
  // Past the limit, a piece that never ends is settled as it always was.
  KeyDecoder late(kWait);
  late.ExpectAnswers(1'000'000);
  std::vector<InputEvent> settled;
  late.Feed("\x1b[6;2", 0, settled);
  late.Expire(999'999, settled);
  EXPECT_TRUE(settled.empty());
  late.Expire(1'000'000, settled);
  EXPECT_FALSE(settled.empty());
  EXPECT_FALSE(late.Deadline().has_value());
}

TEST(KeyDecoder, AnswerStringsAreNeverTyped) {
  // Split across reads, the answer is whole.
  KeyDecoder decoder(kWait);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b_Gi=3", 0, out);
  decoder.Feed("1;OK\x1b", 5000, out);
  decoder.Feed("\\x", 10000, out);
  decoder.Expire(10000 + kWait, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{{InputEvent::Kind::KittyGraphics, {}, 1},
                                          {InputEvent::Kind::Key, Named("x")}}));
  // Cut off by the wait, or broken off by another sequence: dropped, not typed.
  EXPECT_EQ(Decode("\x1b_Gi=31;OK"), std::vector<InputEvent>{});
  EXPECT_EQ(Keys(Decode("\x1bP1+r63\x1b[Ay")), (std::vector{Named("Up"), Named("y")}));
  // ESC P or ESC _ followed by anything else is Alt with the key, as before.
  EXPECT_EQ(Keys(Decode("\x1bp")), std::vector{Named("Alt+P")});
  EXPECT_EQ(Keys(Decode("\x1bPx")), (std::vector{Named("Alt+P"), Named("x")}));
  EXPECT_EQ(Keys(Decode("\x1b_")), std::vector{Named("_")});
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreDropped) {
  const std::string junk = "\x1b[200~\x1b[>0;95;0c\x1b[" + std::string(100, '1') + "x";
  EXPECT_EQ(Keys(Decode(junk + "q")), std::vector{Named("q")});
  // A control byte inside a sequence ends it; the byte itself still counts.
  EXPECT_EQ(Keys(Decode("\x1b[1\r")), std::vector{Named("Enter")});
}

}  // namespace
}  // namespace terminal
