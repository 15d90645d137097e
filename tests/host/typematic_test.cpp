// SPDX-License-Identifier: MIT
#include "host/keys/typematic.h"

#include <gtest/gtest.h>

namespace {

using keys::PhysicalKey;
using keys::Typematic;

// Drives the key repeat with invented times in microseconds, so no test waits on a real clock.
// Press starts the delay, Take hands out a repeat once it is due, and NextRepeat tells when that
// will be.
const pc::KeyStroke kDown{0, 0x50, false};
const pc::KeyStroke kA{'a', 0x1E, false};

TEST(Typematic, RepeatsTheHeldKeyAfterTheDelayAtTheRate) {
  Typematic t;
  t.Press(PhysicalKey::Down, kDown, 1000);
  EXPECT_EQ(t.NextRepeat(), 1000 + Typematic::kDelayMicroseconds);
  EXPECT_EQ(t.Take(1000 + Typematic::kDelayMicroseconds - 1), std::nullopt);
  int repeats = 0;
  // The first repeat comes at about 501,000, ten more follow some 91,700 apart, and the next would
  // fall after the end at 1,501,000.
  for (std::int64_t now = 1000; now <= 1000 + 1'500'000; now += 1000)
    if (t.Take(now)) ++repeats;
  // 1.0 s of repeating at 10.9 a second, after the 0.5 s delay.
  EXPECT_EQ(repeats, 11);
}

TEST(Typematic, OnlyTheLastKeyRepeatsAndReleasingItStops) {
  Typematic t;
  t.Press(PhysicalKey::Down, kDown, 0);
  t.Press(PhysicalKey::A, kA, 100'000);
  t.Release(PhysicalKey::Down);  // the earlier key: the repeat goes on
  EXPECT_EQ(t.Take(700'000), kA);
  t.Release(PhysicalKey::A);
  EXPECT_EQ(t.NextRepeat(), Typematic::kNever);
  EXPECT_EQ(t.Take(10'000'000), std::nullopt);
}

TEST(Typematic, MissedRepeatsAreDroppedNotBurst) {
  Typematic t;
  t.Press(PhysicalKey::Down, kDown, 0);
  EXPECT_EQ(t.Take(5'000'000), kDown);  // the caller was away for seconds
  EXPECT_EQ(t.Take(5'000'000), std::nullopt);
  // The next repeat counts from the late Take, not from the time that was missed.
  EXPECT_EQ(t.NextRepeat(), 5'000'000 + Typematic::kIntervalMicroseconds);
}

TEST(Typematic, LosingFocusLetsGoOfEverything) {
  Typematic t;
  t.Press(PhysicalKey::Down, kDown, 0);
  t.ReleaseAll();
  EXPECT_EQ(t.Take(1'000'000), std::nullopt);
}

}  // namespace
