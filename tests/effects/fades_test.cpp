// SPDX-License-Identifier: MIT
#include "effects/fades.h"

#include <vector>

#include "effects_test_support.h"
#include "platform/console.h"
#include "platform/video.h"

namespace {

using Palette = std::array<pc::Dac::Entry, 256>;

// Every entry different, with the values 0, 1, 42 and 63 among the reds of entries 0-63, and
// entries 64-255 far from black so that a stray write would show.
Palette StartPalette() {
  // Entry 1 is (1, 8, 37), for example, and its red already drops to 0 at level 62, which makes
  // rounding errors visible.
  Palette palette{};
  for (int i = 0; i < 256; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 64),
                                            static_cast<std::uint8_t>((i * 5 + 3) % 64),
                                            static_cast<std::uint8_t>(i < 64 ? (i * 37) % 64 : 50)};
  return palette;
}

// The tests' own model of a fade level: the product is formed as an int, then divided with
// truncation, so 42 at level 32 is 1344 / 63 = 21. Level 63 gives the value back unchanged.
std::uint8_t Scaled(std::uint8_t value, int level) {
  return static_cast<std::uint8_t>(value * level / 63);
}

// Puts the start palette in the DAC but leaves the snapshot in `state` to the tests: a fade works
// from that snapshot, so SavePalette has to run before it.
class FadeTest : public EffectsTest {
 protected:
  FadeTest() { machine.vga().dac().entries = start; }

  // The DAC as it stood at the end of each fade step, and when.
  struct Step {
    Palette dac;
    std::int64_t time;
    // A running total, so the writes of one step are the difference from the step before.
    std::uint64_t changes;
  };
  // Records at the ends of delays, so a fade with delay 0 leaves no steps. The list keeps growing
  // over several fades unless the test clears it.
  void RecordSteps() {
    frontend.onTurn = [this](pc::Machine& m, pc::PollKind kind) {
      if (kind == pc::PollKind::Delay)
        steps.push_back({m.vga().dac().entries, m.Now(), m.vga().changes()});
    };
  }

  const Palette start = StartPalette();
  ProgramState state;
  std::vector<Step> steps;
};

TEST_F(FadeTest, SavePaletteReadsEntries0To63InOrder) {
  std::vector<int> readEntries;
  frontend.onTurn = [&](pc::Machine& m, pc::PollKind kind) {
    // An entry is read as three components; counting only the polls at component 0 gives one
    // record per entry, 64 rather than 192.
    if (kind == pc::PollKind::PortRead && m.vga().dac().readComponent == 0)
      readEntries.push_back(m.vga().dac().readIndex);
  };
  SavePalette(state);
  ASSERT_EQ(readEntries.size(), 64u);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(readEntries[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(state.palette[static_cast<std::size_t>(i)], start[static_cast<std::size_t>(i)]);
  }
}

TEST_F(FadeTest, LevelScalesEverySnapshotValueWithTruncation) {
  struct Case {
    std::uint8_t value, level, expected;
  };
  // The products must be wider than a byte (63 * 63 = 3969) and be formed before the division: 21
  // * 3 / 63 is 1, while dividing first would give 0. 62 at level 62 is 3844 / 63, cut to 61.
  const Case cases[] = {{42, 32, 21}, {42, 63, 42}, {42, 0, 0},   {1, 62, 0},   {1, 1, 0},
                        {1, 63, 1},   {63, 1, 1},   {63, 63, 63}, {62, 62, 61}, {21, 3, 1}};
  for (const Case& c : cases) {
    // The snapshot is set directly, so the result cannot depend on what the DAC held before.
    for (auto& entry : state.palette) entry = {c.value, c.value, c.value};
    SetPaletteLevel(state, c.level);
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(machine.vga().dac().entries[static_cast<std::size_t>(i)],
                (pc::Dac::Entry{c.expected, c.expected, c.expected}))
          << "value " << int{c.value} << " level " << int{c.level} << " entry " << i;
  }
  // The smallest nonzero value must stay black at every level below 63, since even 62 / 63
  // truncates to 0.
  for (auto& entry : state.palette) entry = {1, 1, 1};
  for (int level = 0; level < 63; ++level) {
    SetPaletteLevel(state, static_cast<std::uint8_t>(level));
    EXPECT_EQ(machine.vga().dac().entries[0][0], 0) << "level " << level;
  }
}

// Each fade: 64 steps, each writing entries 0-63 once at its level and followed by its delay,
// the last step included; entries 64-255 keep their values throughout.
TEST_F(FadeTest, StepsScaleTheSnapshotLevelByLevelWithADelayAfterEach) {
  struct Case {
    bool fadeIn;
    std::uint8_t delay;
  };
  for (const Case c : {Case{false, 5}, Case{false, 10}, Case{true, 1}, Case{true, 10}}) {
    SCOPED_TRACE(testing::Message() << (c.fadeIn ? "FadeIn " : "FadeOut ") << int{c.delay});
    // The case before may have left the DAC black, and SavePalette would then take black as the
    // snapshot.
    machine.vga().dac().entries = start;
    SavePalette(state);
    steps.clear();
    RecordSteps();
    const std::int64_t begin = machine.Now();
    const std::uint64_t changesBefore = machine.vga().changes();
    c.fadeIn ? FadeIn(state, c.delay) : FadeOut(state, c.delay);

    ASSERT_EQ(steps.size(), 64u);
    // With delay 5 this is 64 * 5 * 1000 = 320000 us: the delays account for all the time, and the
    // DAC writes add none.
    EXPECT_EQ(machine.Now(), begin + 64 * c.delay * 1000);
    for (int i = 0; i < 64; ++i) {
      const Step& step = steps[static_cast<std::size_t>(i)];
      // A fade in runs from level 0 to 63, a fade out from 63 to 0, so both include the full
      // palette and black.
      const int level = c.fadeIn ? i : 63 - i;
      EXPECT_EQ(step.time, begin + (i + 1) * c.delay * 1000) << "step " << i;
      // The total counts entries written, not values altered: the first step of a fade out
      // rewrites the palette already in place and still adds 64.
      EXPECT_EQ(
          step.changes - (i == 0 ? changesBefore : steps[static_cast<std::size_t>(i) - 1].changes),
          64u)
          << "entry writes in step " << i;
      for (std::size_t e = 0; e < 256; ++e) {
        const pc::Dac::Entry expected =
            e < 64 ? pc::Dac::Entry{Scaled(start[e][0], level), Scaled(start[e][1], level),
                                    Scaled(start[e][2], level)}
                   : start[e];
        ASSERT_EQ(step.dac[e], expected) << "step " << i << " entry " << e;
      }
    }
  }
}

// Works without loss because the levels are computed from the snapshot and not from the DAC, which
// is all black in entries 0-63 by then.
TEST_F(FadeTest, FadeInAfterFadeOutRestoresTheSnapshotBitForBit) {
  SavePalette(state);
  FadeOut(state, 5);
  for (std::size_t e = 0; e < 64; ++e)
    EXPECT_EQ(machine.vga().dac().entries[e], (pc::Dac::Entry{0, 0, 0}));
  FadeIn(state, 5);
  EXPECT_EQ(machine.vga().dac().entries, start);
}

TEST_F(FadeTest, DirectChangeIsUndoneByTheNextFade) {
  SavePalette(state);
  // Changes the DAC alone; the snapshot still holds (5, 28, 57) for this entry.
  WriteDacEntry(5, 0, 0, 0);
  RecordSteps();
  FadeOut(state, 5);
  EXPECT_EQ(steps.front().dac[5], start[5]) << "first FadeOut step is the full snapshot";

  WriteDacEntry(5, 10, 20, 30);
  // Otherwise front() would still be the first step of the fade out.
  steps.clear();
  FadeIn(state, 5);
  // Level 0 blacks out the direct change at once, and the last step brings back the snapshot's
  // colour.
  EXPECT_EQ(steps.front().dac[5], (pc::Dac::Entry{0, 0, 0}));
  EXPECT_EQ(machine.vga().dac().entries[5], start[5]);
}

TEST_F(FadeTest, DelayZeroRunsAllStepsWithoutPause) {
  SavePalette(state);
  RecordSteps();
  const std::int64_t begin = machine.Now();
  const std::uint64_t changesBefore = machine.vga().changes();
  FadeOut(state, 0);
  EXPECT_EQ(machine.Now(), begin);
  EXPECT_TRUE(steps.empty());
  // No delay means no recorded steps, so the write total stands in for them: 64 steps of 64
  // entries, 4096 writes.
  EXPECT_EQ(machine.vga().changes() - changesBefore, 64u * 64u);
  for (std::size_t e = 0; e < 64; ++e)
    EXPECT_EQ(machine.vga().dac().entries[e], (pc::Dac::Entry{0, 0, 0}));
  FadeIn(state, 0);
  EXPECT_EQ(machine.Now(), begin);
  EXPECT_EQ(machine.vga().dac().entries, start);
}

}  // namespace
