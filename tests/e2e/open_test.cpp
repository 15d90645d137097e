// SPDX-License-Identifier: MIT
// --open: the magazine opened straight at a section, an article or an art piece shows what
// the same choice in the menus shows, and Esc leads back through the menus to the exit; the
// data check still comes first.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

struct OpenCase {
  const char* name;
  MagazinePlace place;
  std::string menuKeys;  // from the main menu to the same place
  int levels;            // screens Esc leaves before the exit screen
};

std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key Down\nidle\n";
  return keys;
}

// The cells as they look: a blank's foreground colour cannot be seen. (The screens skipped on
// the way in leave the console's colour elsewhere, and blanks are cleared in it.)
std::string Visible(const e2e::Dump& d) {
  std::string cells(d.cells.begin(), d.cells.end());
  for (std::size_t i = 0; i < cells.size(); i += 2)
    if (cells[i] == ' ' || cells[i] == 0) cells[i + 1] = static_cast<char>(cells[i + 1] & 0xF0);
  return cells;
}

int Editorials() {
  return static_cast<int>(
      e2e::ReadPack(std::filesystem::path(KORVAN_DATA_DIR) / "KOR_EDIT.PAK").size());
}

class OpenAt : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenAt, ShowsWhatTheMenusShowAndEscLeadsBackThroughThem) {
  const OpenCase& c = GetParam();
  std::string tail = "dump at\n";
  for (int level = 1; level <= c.levels; ++level)
    tail += "key Esc\nidle\ndump back-" + std::to_string(level) + "\n";
  tail += "key Space\nwait 3000\ndump end\n";

  e2e::RunOptions options;
  options.openAt = c.place;
  const auto opened = e2e::Run("idle\n" + tail, options);
  const auto walked = e2e::Run(std::string(e2e::kToMainMenu) + c.menuKeys + tail);
  ASSERT_EQ(opened.exitCode, 0);
  ASSERT_EQ(walked.exitCode, 0);

  EXPECT_EQ(Visible(opened["at"]), Visible(walked["at"])) << "the place opened";
  EXPECT_EQ(opened["at"].heap, walked["at"].heap);
  for (int level = 1; level <= c.levels; ++level) {
    const std::string name = "back-" + std::to_string(level);
    EXPECT_EQ(Visible(opened[name]), Visible(walked[name])) << "after Esc " << level;
  }
  EXPECT_NE(opened.output.find("Thanks for checkin' out KoRVaN Issue ][!"), std::string::npos);
  EXPECT_EQ(opened["end"].font, walked["end"].font);
}

INSTANTIATE_TEST_SUITE_P(
    Places, OpenAt,
    ::testing::Values(
        OpenCase{"Article",
                 {2, 2},
                 "key Down\nidle\nkey Enter\nidle\nkey Down\nidle\nkey Enter\nidle\n",
                 3},
        OpenCase{
            "ArtPiece",
            {5, 3},
            "key Down Down Down\nidle\nkey Enter\nidle\nkey Down Down\nidle\nkey Enter\nidle\n",
            3},
        OpenCase{"Section", {4, 0}, Downs(4) + "key Enter\nidle\n", 2},
        // Past the section's last entry: its last.
        OpenCase{"PastTheLast",
                 {1, 6},
                 "key Enter\nidle\n" + Downs(Editorials() - 1) + "key Enter\nidle\n",
                 3}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OpenAt, TheDataCheckComesFirst) {
  const auto data = e2e::ScratchDirectory();
  std::filesystem::copy(KORVAN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  std::filesystem::remove(data / "KOR_ARTI.PAK");
  e2e::RunOptions options;
  options.dataDirectory = data;
  options.openAt = MagazinePlace{2, 1};
  const auto run = e2e::Run("wait 600000\ndump end\n", options);
  std::filesystem::remove_all(data);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Ya gotta little problem here.."), std::string::npos);
  EXPECT_EQ(run["end"].font, e2e::PowerOn().font);
}

}  // namespace
