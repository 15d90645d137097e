// SPDX-License-Identifier: MIT
#include "effects/intro_wipe.h"

#include <vector>

#include "effects_test_support.h"
#include "platform/console.h"

namespace {

// The image's cell (column, row) reads (column, row); the screen before the wipe reads
// (100 + column, 64 + row), so every cell shows where it came from.
const ScreenImage kImage = TaggedScreen(0, 0);
const ScreenImage kBefore = TaggedScreen(100, 64);

Cell ImageCell(int column, int row) { return CellAt(kImage, column, row); }
Cell OldCell(int column, int row) { return CellAt(kBefore, column, row); }

// What cell (column, row) shows after step s of the slide in or the slide out.
Cell Expected(bool slidingOut, int s, int column, int row) {
  const bool odd = row % 2 == 1;
  if (!slidingOut) {
    if (odd) return column >= 81 - s ? ImageCell(column - (80 - s), row) : OldCell(column, row);
    return column <= s ? ImageCell(column + 80 - s, row) : OldCell(column, row);
  }
  if (odd) return column + s <= 80 ? ImageCell(column + s, row) : OldCell(column, row);
  return column > s ? ImageCell(column - s, row) : OldCell(column, row);
}

class IntroWipeTest : public EffectsTest {
 protected:
  IntroWipeTest() { ShowScreen(kBefore); }

  // The screen after each step: a step writes without a poll point and then waits for the
  // retrace, so the first port read after new writes shows the finished step.
  struct Step {
    ScreenImage screen;
    std::int64_t time;
  };
  void RecordSteps() {
    lastChanges = machine.vga().changes();
    frontend.onTurn = [this](pc::Machine& m, pc::PollKind kind) {
      if (kind == pc::PollKind::KeyEmpty || kind == pc::PollKind::KeyWait) ++emptyPolls;
      if (kind != pc::PollKind::PortRead || m.vga().changes() == lastChanges) return;
      lastChanges = m.vga().changes();
      steps.push_back({Screen(), m.Now()});
      if (steps.size() == keyAtStep) machine.QueueKey({'k', 0x25});
    };
  }

  std::vector<Step> steps;
  std::uint64_t lastChanges = 0;
  std::size_t keyAtStep = 0;  // 0: no key from the front-end
  int emptyPolls = 0;         // key polls that found no key
};

TEST_F(IntroWipeTest, RowsSlideInAndOutWithTheStatedGeometry) {
  machine.QueueKey({' ', 0x39});
  RecordSteps();
  IntroWipe(kImage);

  ASSERT_EQ(steps.size(), 160u);
  struct Case {
    bool slidingOut;
    int s;
  };
  for (const Case c :
       {Case{false, 1}, Case{false, 2}, Case{false, 40}, Case{false, 79}, Case{false, 80},
        Case{true, 1}, Case{true, 2}, Case{true, 40}, Case{true, 79}, Case{true, 80}}) {
    const ScreenImage& screen =
        steps[static_cast<std::size_t>(c.s - 1 + (c.slidingOut ? 80 : 0))].screen;
    for (int row = 1; row <= kScreenRows; ++row)
      for (int column = 1; column <= kScreenColumns; ++column)
        ASSERT_EQ(CellAt(screen, column, row), Expected(c.slidingOut, c.s, column, row))
            << (c.slidingOut ? "out" : "in") << " step " << c.s << " column " << column << " row "
            << row;
  }
  EXPECT_EQ(steps[79].screen, kImage);
  EXPECT_EQ(Screen(), kBefore);
}

// Vertical retraces that have begun by program time `us`.
std::int64_t RetracesBegunBy(std::int64_t us) {
  using T = pc::VideoTiming;
  return (T::DotAt(us) + T::kDotsPerFrame - T::kRetraceFirstLine * T::kDotsPerLine) /
         T::kDotsPerFrame;
}

TEST_F(IntroWipeTest, EachStepIsShownForOneDisplayFrame) {
  machine.QueueKey({' ', 0x39});
  RecordSteps();
  IntroWipe(kImage);
  ASSERT_EQ(steps.size(), 160u);
  for (std::size_t i = 1; i < steps.size(); ++i)
    EXPECT_EQ(RetracesBegunBy(steps[i].time) - RetracesBegunBy(steps[i - 1].time), 1)
        << "step " << i + 1;
}

TEST_F(IntroWipeTest, WaitsForAKeyOnTheCompleteImage) {
  RecordSteps();
  bool typed = false;
  frontend.onTurn = [this, &typed, record = frontend.onTurn](pc::Machine& m, pc::PollKind kind) {
    record(m, kind);
    if (kind == pc::PollKind::KeyWait && emptyPolls == 1000 && !typed) {
      EXPECT_EQ(steps.size(), 80u);
      EXPECT_EQ(Screen(), kImage);
      m.QueueKey({'x', 0x2D});
      typed = true;
    }
  };
  IntroWipe(kImage);
  EXPECT_TRUE(typed);
  EXPECT_EQ(steps.size(), 160u);
  EXPECT_EQ(Screen(), kBefore);
}

TEST_F(IntroWipeTest, KeyPressedDuringTheSlideInEndsTheWaitAtOnce) {
  keyAtStep = 10;
  RecordSteps();
  IntroWipe(kImage);
  EXPECT_EQ(emptyPolls, 0);
  EXPECT_EQ(steps.size(), 160u);
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(Screen(), kBefore);
}

TEST_F(IntroWipeTest, ExtendedKeyLeavesItsScanCodeForTheNextWipe) {
  machine.QueueKey({0, 0x3B});
  IntroWipe(kImage);
  EXPECT_EQ(Screen(), kBefore);
  ASSERT_TRUE(KeyAvailable());

  const ScreenImage second = TaggedScreen(50, 32);
  RecordSteps();
  IntroWipe(second);
  EXPECT_EQ(emptyPolls, 0) << "the pending scan code ends the second wait";
  EXPECT_EQ(steps.size(), 160u);
  EXPECT_EQ(steps[79].screen, second);
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(Screen(), kBefore);
}

}  // namespace
