// SPDX-License-Identifier: MIT
// The strip shared with the X server is painted again only where the server may no longer be
// reading it: a frame right after a hand-over waits for the server, a frame a refresh later
// does not, and a change taller than the strip waits between its bands.
#include <gtest/gtest.h>

#include "host/window/x11_picture.h"

namespace {

using window::StripLedger;

TEST(StripLedger, AFrameRightAfterAHandOverWaitsForTheServerFirst) {
  // A redraw of a 1032-row window through a 258-row strip, at 1 s: four bands, each but the
  // first waiting for the server to take the one before.
  StripLedger ledger(258);
  const std::int64_t redraw = 1'000'000;
  for (int band = 0; band < 4; ++band) {
    const StripLedger::Room room = ledger.Reserve(258, redraw);
    EXPECT_EQ(room.top, 0);
    EXPECT_EQ(room.waitFirst, band > 0) << "band " << band;
  }
  EXPECT_TRUE(ledger.HandOver(redraw));
  // The first frame after it, painted at once (its first rows are the strip's top, which the
  // redraw's last band was copied from): it waits, or the server may copy the frame's top
  // rows into the bottom of the window. (A redraw handed over with an older time, the last
  // frame's, let this through: the stale rows at the bottom of a fresh window.)
  EXPECT_TRUE(ledger.Reserve(40, redraw + 1'000).waitFirst);
  EXPECT_TRUE(ledger.HandOver(redraw + 1'000));
  // A frame a refresh later does not wait: the server has long taken the last.
  StripLedger::Room room = ledger.Reserve(40, redraw + 1'000 + 14'000);
  EXPECT_FALSE(room.waitFirst);
  EXPECT_EQ(room.top, 0);
  // Its next rectangle goes under the first; one that no longer fits waits and starts over.
  room = ledger.Reserve(200, redraw + 15'000);
  EXPECT_FALSE(room.waitFirst);
  EXPECT_EQ(room.top, 40);
  room = ledger.Reserve(100, redraw + 15'000);
  EXPECT_TRUE(room.waitFirst);
  EXPECT_EQ(room.top, 0);
}

TEST(StripLedger, WhatTheServerHasTakenIsNotWaitedFor) {
  StripLedger ledger(256);
  ledger.Reserve(256, 0);
  ledger.HandOver(0);
  ledger.Taken();  // a redraw waited for
  EXPECT_FALSE(ledger.Reserve(40, 10).waitFirst);
}

TEST(StripLedger, NothingReservedIsNothingToHandOver) {
  StripLedger ledger(256);
  EXPECT_FALSE(ledger.HandOver(0));
  ledger.Reserve(10, 0);
  EXPECT_TRUE(ledger.HandOver(0));
  EXPECT_FALSE(ledger.HandOver(0));
}

}  // namespace
