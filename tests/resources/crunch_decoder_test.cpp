// SPDX-License-Identifier: MIT
// The decoding rules, on small hand-made streams, and UncrunchScreen on the text buffer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "decoded_screen.h"
#include "platform/video.h"
#include "resources/crunch.h"
#include "tests/platform/machine_fixture.h"

namespace {

// A run of cells expected in stream order from (column, row) on.
struct CellRun {
  // Column and row start at 1, and a run goes on into the next row: 256 cells from (1, 1) end at
  // (16, 4), since 256 = 3 * 80 + 16.
  int column, row, count;
  std::uint8_t character, attribute;
};

struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> stream;
  std::vector<CellRun> expected;  // every written cell; all others stay untouched
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

// Parentheses select the constructor that takes a size and a value; braces would be read as a list
// of elements.
std::vector<std::uint8_t> Repeat(std::uint8_t byte, int count) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), byte);
}

// Lets a case mix single codes with long repeats. The parts are appended in order, and an empty
// part adds nothing.
std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Run codes store the count minus one: 0 writes one cell and 255 writes 256. A new line moves the
// remembered line start down one row, whatever the cursor's position, so after 82 characters it
// returns to row 2 and overwrites the first of the two that wrapped. In the last case 24 new lines
// lead to row 25, where 80 of 256 cells fit and 176 are dropped.
const std::vector<DecodeCase>& Cases() {
  // Colours are traced through one attribute byte. For 0x17, 27, 0x02, 0x0F it becomes 0x70, then
  // 0xF0 as blink is toggled, then 0xF2 and 0xFF as only the low nibble is replaced.
  static const std::vector<DecodeCase> cases = {
      {"LengthZeroWritesNothing", {}, {}},
      {"FirstCharacterWithoutColoursHasAttributeZero", {'A'}, {{1, 1, 1, 'A', 0x00}}},
      {"CharactersWrapFromColumn80ToTheNextRow",
       Join({{0x0E}, Repeat('x', 82)}),
       {{1, 1, 80, 'x', 0x0E}, {1, 2, 2, 'x', 0x0E}}},
      {"BlankRunCountZeroWritesOneCell",
       {0x03, 25, 0, 'B'},
       {{1, 1, 1, ' ', 0x03}, {2, 1, 1, 'B', 0x03}}},
      {"CharRunCount255Writes256CellsAcrossRows",
       {0x0C, 26, 255, 0xB1, 'E'},
       {{1, 1, 256, 0xB1, 0x0C}, {17, 4, 1, 'E', 0x0C}}},
      {"BlankRunCount255CrossesRows",
       {0x12, 25, 255, '!'},
       {{1, 1, 256, ' ', 0x20}, {17, 4, 1, '!', 0x20}}},
      {"CountComesBeforeTheCharacter", {26, 2, '9'}, {{1, 1, 3, '9', 0x00}}},
      {"BlinkToggledTwiceIsUnchanged", {0x0B, 0x13, 27, 27, 'a'}, {{1, 1, 1, 'a', 0x3B}}},
      {"BlinkToggledOnce", {0x0B, 27, 'a'}, {{1, 1, 1, 'a', 0x8B}}},
      {"Codes28To31ChangeNothing",
       {0x0A, 'p', 28, 29, 30, 31, 'q'},
       {{1, 1, 1, 'p', 0x0A}, {2, 1, 1, 'q', 0x0A}}},
      {"BackgroundCodesKeepBlinkAndForeground",
       {27, 0x0D, 0x15, 'b', 0x10, 'c'},
       {{1, 1, 1, 'b', 0xDD}, {2, 1, 1, 'c', 0x8D}}},
      {"ForegroundCodesKeepBackgroundAndBlink",
       {0x17, 27, 0x02, 'f', 0x0F, 'g'},
       {{1, 1, 1, 'f', 0xF2}, {2, 1, 1, 'g', 0xFF}}},
      {"NewLineAfterAShortRowLeavesItsTail",
       {'A', 24, 'B'},
       {{1, 1, 1, 'A', 0}, {1, 2, 1, 'B', 0}}},
      {"NewLineAfterAFullRowSkipsNoRow",
       Join({Repeat('r', 80), {24, 'X'}}),
       {{1, 1, 80, 'r', 0}, {1, 2, 1, 'X', 0}}},
      {"NewLineAfterAnOverflowReturnsToTheOverflowRow",
       Join({Repeat('o', 82), {24, 'Z'}}),
       {{1, 1, 80, 'o', 0}, {1, 2, 1, 'Z', 0}, {2, 2, 1, 'o', 0}}},
      {"EmptyRowsByRepeatedNewLines", {24, 24, 24, 'C'}, {{1, 4, 1, 'C', 0}}},
      {"BlankRunCutShortByTheEndWritesNothingMore", {'k', 25}, {{1, 1, 1, 'k', 0}}},
      {"CharRunWithoutItsCharacterWritesNothingMore", {'k', 26, 4}, {{1, 1, 1, 'k', 0}}},
      {"CharRunWithoutParametersWritesNothingMore", {'k', 26}, {{1, 1, 1, 'k', 0}}},
      {"CellsPastTheLastRowAreDropped",
       Join({Repeat(24, 24), {0x09, 26, 255, '#', 24, 24, 'L'}}),
       {{1, 25, 80, '#', 0x09}}},
  };
  return cases;
}

class DecodeRules : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRules, WritesExactlyTheExpectedCells) {
  const DecodeCase& c = GetParam();
  const DecodedTestScreen screen(c.stream);
  ScreenImage expected{};
  CellMask expectedWritten{};
  // Starts from the same sentinels as DecodedTestScreen, so a write to a cell that no run names
  // shows up as a difference.
  for (std::size_t i = 0; i < expected.size(); i += 2) {
    expected[i] = kSentinelChar;
    expected[i + 1] = kSentinelAttr;
  }
  for (const CellRun& run : c.expected) {
    // Runs are applied in list order, so where two overlap the later one would win.
    for (int k = 0; k < run.count; ++k) {
      // Zero-based cell number: (17, 4) gives 3 * 80 + 17 - 1 = 256, the cell right after a run of
      // 256 from the top left.
      const int cell = (run.row - 1) * 80 + run.column - 1 + k;
      expected[static_cast<std::size_t>(cell) * 2] = run.character;
      expected[static_cast<std::size_t>(cell) * 2 + 1] = run.attribute;
      expectedWritten[static_cast<std::size_t>(cell)] = true;
    }
  }
  for (int cell = 0; cell < 2000; ++cell) {
    const auto i = static_cast<std::size_t>(cell);
    // The mask is compared as well as the bytes, because a write that happened to store the
    // sentinel values would not change the image.
    ASSERT_EQ(screen.written[i], expectedWritten[i])
        << "cell " << cell % 80 + 1 << "," << cell / 80 + 1;
    ASSERT_EQ(screen.image[i * 2], expected[i * 2])
        << "character of " << cell % 80 + 1 << "," << cell / 80 + 1;
    ASSERT_EQ(screen.image[i * 2 + 1], expected[i * 2 + 1])
        << "attribute of " << cell % 80 + 1 << "," << cell / 80 + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Crunch, DecodeRules, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DecodeBounds, NeverReadsPastTheLengthNorWritesOutsideTheScreen) {
  // The stream's last byte is a run code; the byte after it must not be read as its count.
  const std::vector<std::uint8_t> bytes = {0x0F, 'a', 25, 200};
  std::vector<int> offsets;
  // Length 3 hides the last byte. If 200 were read as the count, 201 blanks would follow the 'a'.
  DecodeCrunched(bytes.data(), 0, 3,
                 [&](int offset, std::uint8_t, std::uint8_t) { offsets.push_back(offset); });
  EXPECT_EQ(offsets, std::vector<int>{0});

  // Starting near the end, or before the start, only cells inside the buffer reach the sink.
  const std::vector<std::uint8_t> runs = {26, 255, 'x', 26, 255, 'y'};
  int count = 0;
  // The stream has two runs of 256, so 512 cells or 1024 bytes. From 3998 one cell fits, from 4000
  // or 1 << 20 none does, and from -300 the first 150 cells lie before the buffer.
  for (int destination : {CellOffset(80, 25), -300, 3998, 4000, 1 << 20}) {
    DecodeCrunched(runs.data(), destination, static_cast<std::uint16_t>(runs.size()),
                   [&](int offset, std::uint8_t, std::uint8_t) {
                     ASSERT_GE(offset, 0);
                     // The attribute sits one byte after the character, so it has to be inside the
                     // buffer too.
                     ASSERT_LT(offset + 1, kScreenBytes);
                     ++count;
                   });
  }
  // The terms are the cells from CellOffset(80, 25), from -300 and from 3998: 1 + 362 + 1 = 364.
  // The other two destinations add nothing.
  EXPECT_EQ(count, 1 + (512 - 150) + 1);
}

TEST(DecodeBounds, ManyNewLinesCarryTheLineStartFarPastTheScreenHarmlessly) {
  // One character and 65534 new lines make 65535 bytes, the largest length a 16-bit count can
  // hold. At 160 bytes a row the line start moves more than ten million bytes.
  const std::vector<std::uint8_t> stream = Join({{'s'}, Repeat(24, 65534)});
  const DecodedTestScreen screen(stream);
  EXPECT_EQ(screen.WrittenCount(), 1);
}

using UncrunchScreenTest = MachineTest;

TEST_F(UncrunchScreenTest, WritesTheStreamIntoTheTextBufferAndNothingElse) {
  // Fills the buffer with a character and an attribute that the stream does not produce, so
  // untouched cells can be recognized afterwards.
  for (int offset = 0; offset < kScreenBytes; offset += 2) {
    PokeText(offset, '.');
    PokeText(offset + 1, 0x4E);
  }
  // Sets attribute 0x1A, writes "Hi", starts a new line, writes two blanks, toggles blink to get
  // 0x9A and writes three blocks.
  const std::vector<std::uint8_t> stream = {0x0A, 0x11, 'H', 'i', 24, 25, 1, 27, 26, 2, 0xDB};
  UncrunchScreen(stream.data(), CellOffset(5, 3), static_cast<std::uint16_t>(stream.size()));
  EXPECT_EQ(RowText(3, 4, 7), ".Hi.");
  EXPECT_EQ(AttrAt(5, 3), 0x1A);
  // The new line returns to column 5, where the stream began, and not to column 1. The blanks take
  // columns 5 and 6, the blocks 7 to 9.
  EXPECT_EQ(RowText(4, 4, 10), ".  \xDB\xDB\xDB.");
  EXPECT_EQ(AttrAt(6, 4), 0x1A);
  EXPECT_EQ(AttrAt(7, 4), 0x9A);
  EXPECT_EQ(AttrAt(9, 4), 0x9A);
  EXPECT_EQ(AttrAt(10, 4), 0x4E);
  int changed = 0;
  // Counts characters only. The 7 expected changes are "Hi", two blanks and three blocks, so a
  // stray character elsewhere would raise the sum.
  for (int offset = 0; offset < kScreenBytes; offset += 2) changed += PeekText(offset) != '.';
  EXPECT_EQ(changed, 2 + 2 + 3);

  UncrunchScreen(stream.data(), 0, 0);  // length 0: nothing
  EXPECT_EQ(CharAt(1, 1), '.');
}

}  // namespace
