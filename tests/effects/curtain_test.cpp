// SPDX-License-Identifier: MIT
#include "effects/curtain.h"

#include <algorithm>
#include <map>
#include <vector>

#include "effects_test_support.h"
#include "platform/console.h"

namespace {

// Runs the curtain code on a virtual machine and judges it by the screen, port reads, interrupt
// state and heap use seen at poll points. The old screen holds characters 101-180 and attributes
// 65-89, the grids characters 1-80 and attributes 129-140, so one cell tells which source it came
// from. The tests cover a whole run over rows 11 to 22, a single row step, the unpacking of an
// image into grids, and the full path for a section. Watchers refer to locals of the test, so each
// is removed once the watched call returns.
const ScreenImage kBefore = TaggedScreen(100, 64);

// Grids whose element (k, c) reads (c, 128 + k) in its low byte and carries a high byte that
// must never reach the screen.
struct Grids {
  std::vector<std::uint16_t> characters = std::vector<std::uint16_t>(960);
  std::vector<std::uint16_t> attributes = std::vector<std::uint16_t>(960);
  Grids() {
    for (int k = 1; k <= 12; ++k)
      for (int c = 1; c <= 80; ++c) {
        // For k = 5, c = 7 the character word is 0xA507 and the attribute word 0x5A85; only 0x07
        // and 0x85 may show.
        characters[static_cast<std::size_t>(CellGridIndex(k, c))] =
            static_cast<std::uint16_t>(0xA500 | c);
        attributes[static_cast<std::size_t>(CellGridIndex(k, c))] =
            static_cast<std::uint16_t>(0x5A00 | (128 + k));
      }
  }
  // Grid row 1 lands on screen row 11, hence the 10: screen row 15 is grid row 5, with attribute
  // 133.
  static Cell At(int screenRow, int column) {
    return {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(128 + screenRow - 10)};
  }
};

// The start column of the last step a row has had, judged from the screen: 81 while the row is
// untouched, c when columns c-80 show the grid row and columns before c the old row.
int RevealedFrom(const ScreenImage& screen, int row) {
  int start = 81;
  while (start > 1 && CellAt(screen, start - 1, row) == Grids::At(row, start - 1)) --start;
  // A grid cell left of an old one, or a stray value, gives -1, which is no valid start and so
  // fails the comparison with the expected list.
  for (int column = 1; column < start; ++column)
    if (CellAt(screen, column, row) != CellAt(kBefore, column, row)) return -1;
  return start;
}

class CurtainTest : public EffectsTest {
 protected:
  CurtainTest() { ShowScreen(kBefore); }
  Grids grids;
};

// Whatever rows the random picks choose, every row gets 80 steps starting at columns 80, 79,
// ..., 1, each step followed by 1 ms, every pass with interrupts held off, keys kept.
TEST_F(CurtainTest, EveryRowGetsEightyStepsFromColumn80Down) {
  for (const std::int64_t startTime : {0LL, 1'234'567LL, 45'678'901LL}) {
    SCOPED_TRACE(testing::Message() << "start time " << startTime);
    // The round before leaves rows 11 to 22 showing the grids, so the old screen must come back
    // first.
    ShowScreen(kBefore);
    machine.clock().WaitUntil(startTime);
    std::map<int, std::vector<int>> startsByRow;
    ScreenImage previous = Screen();
    std::int64_t lastPortRead = -1;
    // Faults are counted inside the watcher and checked once after the run, which keeps thousands
    // of polls from each printing a failure.
    int delays = 0, portReads = 0, faults = 0;
    frontend.onTurn = [&](pc::Machine& m, pc::PollKind kind) {
      if (kind == pc::PollKind::PortRead) {
        ++portReads;
        lastPortRead = m.Now();
        if (m.InterruptsEnabled()) ++faults;
        return;
      }
      if (kind != pc::PollKind::Delay) return;
      ++delays;
      // The poll comes at the end of the delay, so exactly 1000 us since the last port read means
      // a 1 ms pause right after the final pass.
      if (!m.InterruptsEnabled() || m.Now() - lastPortRead != 1000) ++faults;
      // A key typed in mid-run must neither stop the curtain nor be consumed; the buffer count
      // after the run checks both.
      if (delays == 100) m.QueueKey({'q', 0x10});
      const ScreenImage now = Screen();
      int changedRows = 0;
      for (int row = 11; row <= 22; ++row) {
        if (std::equal(now.begin() + CellOffset(1, row), now.begin() + CellOffset(1, row + 1),
                       previous.begin() + CellOffset(1, row)))
          continue;
        ++changedRows;
        startsByRow[row].push_back(RevealedFrom(now, row));
      }
      // A step must change one row and no other. A step that left the screen as it was would count
      // as a fault too.
      if (changedRows != 1) ++faults;
      previous = now;
    };
    RunCurtain(grids.characters.data(), grids.attributes.data());
    frontend.onTurn = nullptr;

    EXPECT_EQ(delays, 960);
    EXPECT_EQ(faults, 0);
    // A step from column c makes 81 - c passes, so a row takes 1 + 2 + ... + 80 = 3240 and twelve
    // rows 38880. The bound asks for ten port reads per pass on average.
    EXPECT_GE(portReads, 38880 * 10);
    std::vector<int> descending;
    for (int c = 80; c >= 1; --c) descending.push_back(c);
    ASSERT_EQ(startsByRow.size(), 12u);
    for (const auto& [row, starts] : startsByRow) EXPECT_EQ(starts, descending) << "row " << row;

    const ScreenImage after = Screen();
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(CellAt(after, column, row),
                  row >= 11 && row <= 22 ? Grids::At(row, column) : CellAt(kBefore, column, row))
            << "column " << column << " row " << row;
    EXPECT_EQ(machine.BufferedKeys(), 1u);
    // Without this the next start time would find two keys in the buffer instead of one.
    machine.biosKeys.clear();
  }
}

// One step: the cell at the start column travels right one column per pass, the grid row
// filling in behind it, and drops off after column 80; interrupts are off for every pass.
TEST_F(CurtainTest, RowStepSweepsTheStartCellAcrossTheRow) {
  constexpr int kRow = 15;
  // These starts give 1, 40 and 80 passes: the shortest step, a middle one and the full row.
  for (const int start : {80, 41, 1}) {
    SCOPED_TRACE(testing::Message() << "start column " << start);
    ShowScreen(kBefore);
    std::vector<ScreenImage> passes;
    // Read after the old screen is drawn, so that those writes are not taken for a pass.
    std::uint64_t lastChanges = machine.vga().changes();
    int readsWithInterrupts = 0;
    frontend.onTurn = [&](pc::Machine& m, pc::PollKind kind) {
      if (kind != pc::PollKind::PortRead) return;
      if (m.InterruptsEnabled()) ++readsWithInterrupts;
      // Many port reads can follow one pass; only the first after new writes is kept, giving one
      // picture per pass.
      if (m.vga().changes() == lastChanges) return;
      lastChanges = m.vga().changes();
      passes.push_back(Screen());
    };
    CurtainRowStep(start, kRow, grids.characters.data(), grids.attributes.data());
    frontend.onTurn = nullptr;

    EXPECT_EQ(readsWithInterrupts, 0);
    EXPECT_TRUE(machine.InterruptsEnabled());
    // Stops the test on a wrong count, since the loop below indexes the passes by k - start.
    ASSERT_EQ(passes.size(), static_cast<std::size_t>(81 - start));
    for (int k = start; k <= 80; ++k) {
      const ScreenImage& screen = passes[static_cast<std::size_t>(k - start)];
      for (int column = 1; column <= 80; ++column) {
        // With start 41 and k = 50, columns 41-50 show the grid, column 51 holds the old cell of
        // column 41, and the rest is old. At k = 80 the travelling cell would be in column 81, so
        // it is gone.
        const Cell expected = column < start    ? CellAt(kBefore, column, kRow)
                              : column <= k     ? Grids::At(kRow, column)
                              : column == k + 1 ? CellAt(kBefore, start, kRow)
                                                : CellAt(kBefore, column, kRow);
        ASSERT_EQ(CellAt(screen, column, kRow), expected) << "pass " << k << " column " << column;
      }
    }
    // The final comparison takes in the whole screen, so a write to a row other than kRow fails as
    // well.
    ScreenImage expected = kBefore;
    for (int column = start; column <= 80; ++column) {
      const Cell cell = Grids::At(kRow, column);
      expected[static_cast<std::size_t>(CellOffset(column, kRow))] = cell.character;
      expected[static_cast<std::size_t>(CellOffset(column, kRow)) + 1] = cell.attribute;
    }
    EXPECT_EQ(Screen(), expected);
  }
}

// The pass count 81 - start is zero or negative here, so neither program time nor the screen may
// move.
TEST_F(CurtainTest, RowStepFromBeyondColumn80DoesNothing) {
  for (const int start : {81, 200}) {
    const std::int64_t before = machine.Now();
    CurtainRowStep(start, 11, grids.characters.data(), grids.attributes.data());
    EXPECT_EQ(machine.Now(), before);
    EXPECT_EQ(Screen(), kBefore);
  }
}

TEST_F(CurtainTest, UnpackBannerSplitsCellsIntoZeroExtendedGrids) {
  BannerImage image{};
  // Neighbouring bytes differ, so swapped characters and attributes show up, and the period of 251
  // does not line up with the 160 bytes of a row.
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(255 - i % 251);
  // Filled with ones so that a high byte left unwritten shows: 0xFF05 is not equal to 5.
  std::vector<std::uint16_t> characters(960, 0xFFFF), attributes(960, 0xFFFF);
  UnpackBanner(image, characters.data(), attributes.data());
  for (int row = 1; row <= 12; ++row)
    for (int column = 1; column <= 80; ++column) {
      const auto offset = static_cast<std::size_t>(CellOffset(column, row));
      ASSERT_EQ(characters[static_cast<std::size_t>(CellGridIndex(row, column))], image[offset]);
      ASSERT_EQ(attributes[static_cast<std::size_t>(CellGridIndex(row, column))],
                image[offset + 1]);
    }
}

TEST_F(CurtainTest, BannerCurtainBringsTheSectionsOwnBanner) {
  // If two banners were alike, the check by section below could pass with the wrong one.
  for (std::size_t a = 0; a < SectionBanners.size(); ++a)
    for (std::size_t b = a + 1; b < SectionBanners.size(); ++b)
      ASSERT_NE(SectionBanners[a], SectionBanners[b]) << "banners " << a + 1 << " and " << b + 1;

  for (std::uint8_t section = 1; section <= 5; ++section) {
    SCOPED_TRACE(testing::Message() << "section " << int{section});
    ShowScreen(kBefore);
    std::map<std::size_t, std::size_t> blocksDuring;
    frontend.onTurn = [&](pc::Machine& m, pc::PollKind kind) {
      // The empty map doubles as the "not yet taken" mark, so the heap is captured at the first
      // delay that finds blocks in use.
      if (kind == pc::PollKind::Delay && blocksDuring.empty()) blocksDuring = m.heap.InUse();
    };
    BannerCurtain(section);
    frontend.onTurn = nullptr;

    // Two blocks of 960 two-byte words, the size of one character grid and one attribute grid;
    // both must be released by the time the call returns.
    EXPECT_EQ(blocksDuring, (std::map<std::size_t, std::size_t>{{1920, 2}}));
    EXPECT_TRUE(machine.heap.InUse().empty());
    const ScreenImage after = Screen();
    const BannerImage& banner = SectionBanners[section - 1u];
    EXPECT_TRUE(std::equal(banner.begin(), banner.end(), after.begin() + CellOffset(1, 11)));
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + CellOffset(1, 11), kBefore.begin()));
    EXPECT_TRUE(std::equal(after.begin() + CellOffset(1, 23), after.end(),
                           kBefore.begin() + CellOffset(1, 23)));
  }
}

}  // namespace
