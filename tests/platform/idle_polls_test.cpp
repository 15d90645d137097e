// SPDX-License-Identifier: MIT
// Waits that leave out idle polls (the retrace waits, the key waits) end exactly where polling
// one by one ends: the same program time, the same key read, and the front-end's turns at
// its deadlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/video.h"

namespace {

// Queues a key at the first turn at or after `keyAt`. With `idleUntilDeadline` it tells the
// platform so, and turns before then may be left out.
class KeyAtTime final : public pc::Frontend {
 public:
  KeyAtTime(bool idleUntilDeadline, std::int64_t keyAt) : idle_(idleUntilDeadline), keyAt_(keyAt) {}

  void Turn(pc::Machine& machine, pc::PollKind kind) override {
    turns.push_back(machine.Now());
    kinds.push_back(kind);
    if (!typed_ && machine.Now() >= keyAt_) {
      machine.QueueKey({'k', 0x25});
      typed_ = true;
    }
  }
  std::int64_t NextDeadline() const override { return typed_ ? kNoDeadline : keyAt_; }
  bool IdleUntilDeadline() const override { return idle_; }

  std::vector<std::int64_t> turns;
  std::vector<pc::PollKind> kinds;

 private:
  bool idle_;
  std::int64_t keyAt_;
  bool typed_ = false;
};

struct Outcome {
  std::int64_t end = 0;
  std::uint8_t code = 0;
  std::vector<std::int64_t> turns;
  std::vector<pc::PollKind> kinds;
};

// Runs `wait` on a fresh virtual-time machine from program time `start`.
Outcome RunWait(bool skipping, std::int64_t start, std::int64_t keyAt,
                const std::function<std::uint8_t()>& wait) {
  pc::Machine machine;
  pc::MachineScope scope(machine);
  KeyAtTime frontend(skipping, keyAt);
  machine.clock().WaitUntil(start);
  machine.SetFrontend(&frontend);
  Outcome out;
  out.code = wait();
  out.end = machine.Now();
  out.turns = frontend.turns;
  out.kinds = frontend.kinds;
  return out;
}

// Program time of dot `dot` of line `line` in frame `frame`.
std::int64_t At(int frame, int line, int dot) {
  return pc::VideoTiming::TimeOfDot(std::int64_t{frame} * pc::VideoTiming::kDotsPerFrame +
                                    line * pc::VideoTiming::kDotsPerLine + dot);
}

// Starts around the retrace (lines 412-413) and elsewhere in the frame.
const std::int64_t kStarts[] = {0,
                                At(0, 100, 0),
                                At(0, 411, 870) - 1,
                                At(0, 411, 899),
                                At(0, 412, 0),
                                At(0, 412, 500),
                                At(0, 413, 880),
                                At(0, 414, 0),
                                At(0, 448, 899),
                                At(5, 412, 0) - 3,
                                At(5, 413, 899) - 1};

TEST(IdlePollsTest, RetraceWaitsEndWhereReadingOneByOneEnds) {
  const std::function<std::uint8_t()> waits[] = {
      [] { return WaitVerticalRetrace(), std::uint8_t{0}; },
      [] { return WaitOutOfRetrace(), std::uint8_t{0}; },
      [] { return WaitOutOfRetrace(), WaitVerticalRetrace(), std::uint8_t{0}; },
  };
  for (std::size_t w = 0; w < std::size(waits); ++w)
    for (const std::int64_t start : kStarts) {
      // No deadline during the wait, then one in its middle.
      for (const std::int64_t keyAt : {start + 100'000, start + 700}) {
        const Outcome reference = RunWait(false, start, keyAt, waits[w]);
        const Outcome skipped = RunWait(true, start, keyAt, waits[w]);
        SCOPED_TRACE(testing::Message()
                     << "wait " << w << " from " << start << ", deadline " << keyAt);
        EXPECT_EQ(skipped.end, reference.end);
        // One turn a read when reading one by one.
        EXPECT_EQ(static_cast<std::int64_t>(reference.turns.size()),
                  (reference.end - start) / pc::kPortReadMicroseconds);
        EXPECT_LE(skipped.turns.size(), 14u);
        // The turn at the deadline is kept, at the same time.
        if (keyAt < reference.end) {
          EXPECT_NE(std::find(skipped.turns.begin(), skipped.turns.end(), keyAt),
                    skipped.turns.end());
        }
        for (const std::int64_t t : skipped.turns)
          EXPECT_NE(std::find(reference.turns.begin(), reference.turns.end(), t),
                    reference.turns.end())
              << t;
      }
    }
}

TEST(IdlePollsTest, RetraceWaitsWithNoFrontendEndWhereReadingOneByOneEnds) {
  for (const std::int64_t start : kStarts) {
    const Outcome reference = RunWait(false, start, start + 100'000, [] {
      WaitVerticalRetrace();
      WaitOutOfRetrace();
      return std::uint8_t{0};
    });
    pc::Machine machine;
    pc::MachineScope scope(machine);
    machine.clock().WaitUntil(start);
    WaitVerticalRetrace();
    WaitOutOfRetrace();
    EXPECT_EQ(machine.Now(), reference.end) << start;
  }
}

TEST(IdlePollsTest, KeyWaitsReadTheKeyAtTheSameProgramTime) {
  const std::function<std::uint8_t()> waits[] = {
      [] { return ReadKeyCode(); },
      [] { return PollUntilKeyAvailable(), ReadKeyCode(); },
  };
  for (std::size_t w = 0; w < std::size(waits); ++w)
    for (const std::int64_t keyAt : {std::int64_t{0}, std::int64_t{49}, std::int64_t{50},
                                     std::int64_t{12'345}, std::int64_t{5'000'000}}) {
      SCOPED_TRACE(testing::Message() << "wait " << w << ", key at " << keyAt);
      const Outcome reference = RunWait(false, 1000, 1000 + keyAt, waits[w]);
      const Outcome skipped = RunWait(true, 1000, 1000 + keyAt, waits[w]);
      EXPECT_EQ(skipped.code, 'k');
      EXPECT_EQ(skipped.end, reference.end);
      EXPECT_LE(skipped.turns.size(), 4u);
      // Every poll that finds nothing is a wait for a key, and those come first.
      const auto found =
          std::find(reference.kinds.begin(), reference.kinds.end(), pc::PollKind::KeyFound);
      EXPECT_EQ(std::count(reference.kinds.begin(), found, pc::PollKind::KeyWait),
                found - reference.kinds.begin());
      EXPECT_EQ(std::count(found, reference.kinds.end(), pc::PollKind::KeyFound),
                reference.kinds.end() - found);
    }
}

}  // namespace
