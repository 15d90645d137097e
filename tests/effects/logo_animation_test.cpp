// SPDX-License-Identifier: MIT
#include "effects/logo_animation.h"

#include <algorithm>
#include <vector>

#include "effects_test_support.h"
#include "platform/console.h"
#include "resources/resources.h"

namespace {

using Frame = std::array<GlyphBitmap, 8>;  // codes 211-218

// The logo with each 32-line column (top glyph over bottom glyph) rotated up by phase - 1.
Frame ExpectedFrame(int phase) {
  Frame frame{};
  for (std::size_t k = 0; k < 4; ++k) {
    // Glyphs k and k + 4 are joined into one 32-line strip first, because lines leaving the top of
    // the strip must come back at the bottom of the lower glyph.
    std::vector<std::uint8_t> column(LogoGlyphs[k].lines.begin(), LogoGlyphs[k].lines.end());
    column.insert(column.end(), LogoGlyphs[k + 4].lines.begin(), LogoGlyphs[k + 4].lines.end());
    std::rotate(column.begin(), column.begin() + (phase - 1), column.end());
    std::copy(column.begin(), column.begin() + 16, frame[k].lines.begin());
    std::copy(column.begin() + 16, column.end(), frame[k + 4].lines.begin());
  }
  return frame;
}

Frame UploadedFrame(const pc::Machine& machine) {
  Frame frame{};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::uint8_t* rows = machine.vga().GlyphRows(static_cast<int>(211 + i));
    std::copy(rows, rows + 16, frame[i].lines.begin());
  }
  return frame;
}

int PhaseOf(const Frame& frame) {
  for (int phase = 1; phase <= 6; ++phase)
    if (frame == ExpectedFrame(phase)) return phase;
  // 0 is outside 1-6, so a frame that matches no phase fails the comparisons below.
  return 0;
}

class LogoAnimationTest : public EffectsTest {
 protected:
  LogoAnimationTest() {
    const std::uint8_t solid[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Solid glyphs match no phase of a logo whose phases differ, so PhaseOf cannot mistake the
    // starting state for an uploaded frame.
    for (int code = 211; code <= 218; ++code) machine.vga().SetGlyphRows(code, solid);
  }
};

TEST_F(LogoAnimationTest, PhasesBobUpAndBackWithGrowingHolds) {
  for (int a = 1; a <= 6; ++a)
    for (int b = a + 1; b <= 6; ++b)
      ASSERT_NE(ExpectedFrame(a), ExpectedFrame(b)) << "the logo must tell phases apart";

  struct Seen {
    int phase;
    std::int64_t time;
  };
  std::vector<Seen> polls;  // the frame on show at each key test
  std::vector<int> held;    // the frame on show at the end of each hold
  frontend.onTurn = [&](pc::Machine& m, pc::PollKind kind) {
    if (kind == pc::PollKind::Delay) held.push_back(PhaseOf(UploadedFrame(m)));
    if (kind != pc::PollKind::KeyEmpty) return;
    polls.push_back({PhaseOf(UploadedFrame(m)), m.Now()});
    // Poll 25 has already come up empty when the key is queued, so the animation still shows and
    // holds frame 26 before it finds the key.
    if (polls.size() == 25) m.QueueKey({'z', 0x2C});
  };
  const std::int64_t begin = machine.Now();
  EXPECT_EQ(LogoAnimation(), 'z');

  const int period[10] = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2};
  ASSERT_EQ(polls.size(), 25u);
  std::vector<int> heldExpected;
  for (std::size_t i = 0; i < polls.size(); ++i) {
    const int phase = period[i % 10];
    EXPECT_EQ(polls[i].phase, phase) << "frame " << i + 1;
    // Phase 1 has a hold of zero and so makes no Delay turn.
    if (phase > 1) heldExpected.push_back(phase);
    const std::int64_t previous = i == 0 ? begin : polls[i - 1].time;
    // Each frame costs its hold plus one empty key test: phase 6 holds for 150,000 microseconds,
    // phase 1 for none.
    EXPECT_EQ(polls[i].time - previous, (phase - 1) * 30'000 + pc::kKeyPollMicroseconds)
        << "frame " << i + 1;
  }
  // Frame 26 has no empty poll to record it, but its hold is seen: period[5] is phase 6.
  heldExpected.push_back(period[25 % 10]);
  EXPECT_EQ(held, heldExpected);
  EXPECT_EQ(PhaseOf(UploadedFrame(machine)), period[25 % 10]) << "the last frame stays";
  EXPECT_FALSE(KeyAvailable());
}

// With a key already waiting, one frame, the unshifted logo, is uploaded and only the key's
// first code is taken.
TEST_F(LogoAnimationTest, KeyWaitingOnEntryShowsExactlyOneFrame) {
  struct Case {
    pc::KeyStroke key;
    std::uint8_t returned;
    int leftOver;  // the code still waiting afterwards, -1 for none
  };
  // The second key has character 0, so it is read as two codes: 0 first, then its scan code 0x3B,
  // which must stay waiting.
  for (const Case c : {Case{{'x', 0x2D}, 'x', -1}, Case{{0, 0x3B}, 0, 0x3B}}) {
    SCOPED_TRACE(testing::Message() << "key " << int{c.key.character} << "/" << int{c.key.scan});
    machine.QueueKey(c.key);
    const std::uint64_t changesBefore = machine.vga().changes();
    EXPECT_EQ(LogoAnimation(), c.returned);
    EXPECT_EQ(machine.vga().changes() - changesBefore, 8u * 16u) << "glyph lines written";
    EXPECT_EQ(UploadedFrame(machine), ExpectedFrame(1));
    // Compared with the logo table directly, so this check does not depend on the rotation in
    // ExpectedFrame.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(UploadedFrame(machine)[i], LogoGlyphs[i]);
    if (c.leftOver < 0) {
      EXPECT_FALSE(KeyAvailable());
    } else {
      ASSERT_TRUE(KeyAvailable());
      // Reading the second code also takes it off the queue.
      EXPECT_EQ(ReadKeyCode(), c.leftOver);
    }
  }
}

}  // namespace
