// SPDX-License-Identifier: MIT
// The artwork viewer: scroll limits, art bytes reaching the screen as stored, the plain help
// page, and an art file that goes missing or short after the start-up check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e_support.h"

namespace {

using e2e::Dump;

// Plays key scripts against the program and compares the screens they dump with bytes taken
// straight from KOR_ANSI.DAT. A script goes from the main menu to the list of pieces and into the
// viewer, names a dump at each moment of interest and, unless the art file is damaged, backs out
// so that the program ends with code 0. ExpectArtRows does the comparison, given the number of the
// art row at the bottom of the screen. The last tests work on a copy of the data, since they
// damage the art file while the program is running.
constexpr std::size_t kRecordBytes = 24000;

// Pieces count from 1 and lie back to back in records of 24000 bytes, so piece 3 starts at byte
// 48000. At 160 bytes a row, a record has room for 150 rows.
std::string ArtRecord(int piece) {
  std::ifstream in(std::filesystem::path(KORVAN_DATA_DIR) / "KOR_ANSI.DAT", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.substr(static_cast<std::size_t>(piece - 1) * kRecordBytes, kRecordBytes);
}

constexpr std::array<int, 4> kLastRows = {88, 123, 147, 90};

// The screen shows art rows bottom - 24 to bottom of a piece, bytes as stored.
void ExpectArtRows(const Dump& d, int piece, int bottom, const std::string& moment) {
  const std::string record = ArtRecord(piece);
  for (int row = 1; row <= 25; ++row) {
    // With bottom 88, screen row 1 is art row 64 and screen row 25 is art row 88.
    const int artRow = bottom - 25 + row;
    if (d.RowBytes(row) != record.substr(static_cast<std::size_t>(artRow - 1) * 160, 160)) {
      ADD_FAILURE() << moment << ": screen row " << row << " is not art row " << artRow
                    << " of piece " << piece;
      return;
    }
  }
}

// Main menu, then Artwork (position 4), then the first piece.
const std::string kOpenFirstPiece =
    std::string(e2e::kToMainMenu) + "key Down Down Down\nidle\nkey Enter\nidle\n";
const char* const kLeaveFromViewer =
    "key Esc\nidle\nkey Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n";

// PgDn moves by 24 of the 25 visible rows, leaving one row in common: the bottom goes 25, 49, 73
// and then 88, since 97 would pass the last row.
TEST(Artwork, FirstPieceScrollsByRowAndPageWithinItsRows) {
  std::string script = kOpenFirstPiece + "dump menu\nkey Enter\nidle\ndump top\n";
  script += "key Up PgUp\nidle\ndump up-at-top\n";
  script +=
      "key PgDn\nidle\ndump pgdn-1\nkey PgDn\nidle\ndump pgdn-2\nkey PgDn\nidle\ndump pgdn-3\n";
  script += "key PgDn Down\nidle\ndump past-the-end\n";
  script += "key PgUp PgUp PgUp PgUp\nidle\ndump back-at-top\n";
  // From bottom row 25 it takes 88 - 25 = 63 steps to the last row; the 64th must change nothing.
  for (int i = 0; i < 63; ++i) script += "key Down\n";
  script += "idle\ndump down-63\nkey Down\nidle\ndump down-64\n";
  script +=
      "key PgUp PgUp PgUp PgUp Down Down Down Down Down\nidle\ndump at-30\nkey PgUp\nidle\ndump "
      "pgup-from-30\n";
  script += "key Alt+F\nidle\ndump alt-f\n";
  script += std::string("key Esc\nidle\ndump closed\n") +
            "key Esc\nidle\nkey Esc\nidle\nkey Space\nwait 3000\n";
  const auto run = e2e::Run(script);
  ASSERT_EQ(run.exitCode, 0);

  ExpectArtRows(run["top"], 1, 25, "opened");
  ExpectArtRows(run["up-at-top"], 1, 25, "Up and PgUp at the top");
  ExpectArtRows(run["pgdn-1"], 1, 49, "one PgDn");
  ExpectArtRows(run["pgdn-2"], 1, 73, "two PgDns");
  ExpectArtRows(run["pgdn-3"], 1, 88, "a third PgDn moves the last 15 rows");
  ExpectArtRows(run["past-the-end"], 1, 88, "PgDn and Down at the last row");
  ExpectArtRows(run["back-at-top"], 1, 25, "PgUps back to the top");
  ExpectArtRows(run["down-63"], 1, 88, "63 Downs");
  ExpectArtRows(run["down-64"], 1, 88, "a 64th Down");
  ExpectArtRows(run["at-30"], 1, 30, "five Downs from the top");
  ExpectArtRows(run["pgup-from-30"], 1, 25, "PgUp from bottom row 30");
  ExpectArtRows(run["alt-f"], 1, 25, "Alt+F does nothing here");
  // The section menu's screen comes back exactly, without a fade.
  EXPECT_EQ(run["closed"].cells, run["menu"].cells);
  // The viewer holds one 24000-byte block while it is open. After closing, that size has no entry
  // left, which means the block was given back.
  EXPECT_EQ(run["top"].heap.at(24000), 1u);
  EXPECT_EQ(run["closed"].heap.count(24000), 0u);
}

class EveryPiece : public ::testing::TestWithParam<int> {};

// Every piece pages down to its own last row, each cell's two bytes exactly as stored.
TEST_P(EveryPiece, PagesDownToItsLastRowWithTheStoredBytes) {
  const int piece = GetParam();
  const int lastRow = kLastRows[static_cast<std::size_t>(piece - 1)];
  std::string script =
      std::string(e2e::kToMainMenu) + "key Down Down Down\nidle\nkey Enter\nidle\n";
  for (int i = 1; i < piece; ++i) script += "key Down\nidle\n";
  script += "key Enter\nidle\n";
  std::vector<int> bottoms;
  // The bottom row is clamped only for the expected list. Piece 2 gives 25, 49, 73, 97, 121 and,
  // for 145, its last row 123.
  for (int bottom = 25;; bottom += 24) {
    bottoms.push_back(std::min(bottom, lastRow));
    // The dump comes before the key, so the last pass sends one PgDn too many, and the dump named
    // beyond shows its effect.
    script += "dump page-" + std::to_string(bottoms.size()) + "\nkey PgDn\nidle\n";
    if (bottom >= lastRow) break;
  }
  script += "dump beyond\n";
  script += kLeaveFromViewer;
  const auto run = e2e::Run(script);
  ASSERT_EQ(run.exitCode, 0);
  for (std::size_t page = 1; page <= bottoms.size(); ++page)
    ExpectArtRows(run["page-" + std::to_string(page)], piece, bottoms[page - 1],
                  "page " + std::to_string(page));
  ExpectArtRows(run["beyond"], piece, lastRow, "PgDn at the last row");
}

INSTANTIATE_TEST_SUITE_P(Pieces, EveryPiece, ::testing::Values(1, 2, 3, 4));

TEST(Artwork, PlainHelpLeavesThePaletteAndBringsTheArtBack) {
  // Two Downs move the bottom row to 27 first, so a viewer that went back to the top after the
  // help page would be noticed.
  const auto run =
      e2e::Run(kOpenFirstPiece + "key Enter\nidle\nkey Down Down\nidle\ndump art\n" +
               "key F1\nidle\ndump help\nkey Enter\nidle\ndump after\n" + kLeaveFromViewer);
  ASSERT_EQ(run.exitCode, 0);
  const Dump& art = run["art"];
  const Dump& help = run["help"];
  EXPECT_NE(help.cells, art.cells) << "the help page is shown";
  EXPECT_EQ(help.dac, art.dac) << "the plain help page leaves every DAC entry alone";
  EXPECT_EQ(run["after"].cells, art.cells);
  ExpectArtRows(run["after"], 1, 27, "after the help page");
}

struct BrokenArtCase {
  const char* name;
  std::uintmax_t keepBytes;  // the art file cut to this size; 0: removed
  int exitCode;
  const char* message;
};

// GoogleTest finds this through the namespace of its argument and prints the case's name instead
// of its raw bytes.
void PrintTo(const BrokenArtCase& c, std::ostream* os) { *os << c.name; }

class BrokenArtFile : public ::testing::TestWithParam<BrokenArtCase> {};

TEST_P(BrokenArtFile, OpeningAPieceStopsTheProgramWithTheRuntimeError) {
  const BrokenArtCase c = GetParam();
  const auto data = e2e::ScratchDirectory();
  std::filesystem::copy(KORVAN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  e2e::RunOptions options;
  options.dataDirectory = data;
  // The file is damaged only once this dump exists, when the program is past its start-up check
  // and about to open the piece.
  options.hookAfterDump = "ready";
  const auto art = data / "KOR_ANSI.DAT";
  options.hook = [&] {
    if (c.keepBytes == 0) {
      std::filesystem::remove(art);
    } else {
      // 10000 bytes are less than the first record, so reading piece 1 runs short.
      std::filesystem::resize_file(art, c.keepBytes);
    }
  };
  const auto run =
      e2e::Run(kOpenFirstPiece + "dump ready\nkey Enter\nidle\ndump stopped\n", options);
  std::filesystem::remove_all(data);

  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
  const Dump& stopped = run["stopped"];
  EXPECT_TRUE(stopped.ended);
  EXPECT_EQ(stopped.exitCode, c.exitCode);
  EXPECT_EQ(stopped.Chars(1).rfind(c.message, 0), 0u)
      << "the message on the cleared screen's first row";
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(stopped.Chars(row), std::string(80, ' ')) << "row " << row;
  EXPECT_FALSE(stopped.cursor.visible) << "no shut-down step runs";
}

INSTANTIATE_TEST_SUITE_P(MissingOrShort, BrokenArtFile,
                         ::testing::Values(BrokenArtCase{"Missing", 0, 2, "Runtime error 002"},
                                           BrokenArtCase{"Short", 10000, 100, "Runtime error 100"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
