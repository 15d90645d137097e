// SPDX-License-Identifier: MIT
// The one way files are written, where the writers' table (tests/outputs) cannot see it: a
// name that must never be replaced, and what a failed write leaves.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  OutputFileTest()
      : dir_(fs::temp_directory_path() / ("korvan-output-file-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~OutputFileTest() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

TEST_F(OutputFileTest, ANewNameIsNeverOneTakenByAFileOrALink) {
  std::ofstream(dir_ / "shot.png") << "first";
  fs::create_symlink(dir_ / "elsewhere", dir_ / "shot-2.png");
  files::OutputFile file;
  ASSERT_TRUE(file.OpenNew((dir_ / "shot.png").string()));
  ASSERT_TRUE(file.Write("second"));
  bool taken = false;
  EXPECT_FALSE(file.CommitNew((dir_ / "shot.png").string(), taken));
  EXPECT_TRUE(taken);
  EXPECT_FALSE(file.CommitNew((dir_ / "shot-2.png").string(), taken));
  EXPECT_TRUE(taken);
  ASSERT_TRUE(file.CommitNew((dir_ / "shot-3.png").string(), taken));
  EXPECT_EQ(Read(dir_ / "shot.png"), "first");
  EXPECT_TRUE(fs::is_symlink(dir_ / "shot-2.png"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  EXPECT_EQ(Read(dir_ / "shot-3.png"), "second");
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(OutputFileTest, AFailureLeavesNothingAndTheOldFileWhole) {
  std::ofstream(dir_ / "out.txt") << "old";
  {
    files::OutputFile file;
    ASSERT_TRUE(file.Open((dir_ / "out.txt").string()));
    ASSERT_TRUE(file.Write("half of it"));
    file.Fail("the encoder gave up");
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.error(), "the encoder gave up");
  }
  {
    files::OutputFile abandoned;  // never committed: its temporary goes with it
    ASSERT_TRUE(abandoned.Open((dir_ / "out.txt").string()));
    ASSERT_TRUE(abandoned.Write("new"));
  }
  EXPECT_EQ(Read(dir_ / "out.txt"), "old");
  EXPECT_EQ(Entries(), 1u);
  // A target replaced by a link between the start and the end is not renamed over.
  files::OutputFile raced;
  ASSERT_TRUE(raced.Open((dir_ / "out.txt").string()));
  fs::remove(dir_ / "out.txt");
  fs::create_symlink(dir_ / "victim", dir_ / "out.txt");
  EXPECT_FALSE(raced.Commit());
  EXPECT_NE(raced.error().find("symbolic link"), std::string::npos) << raced.error();
  EXPECT_TRUE(fs::is_symlink(dir_ / "out.txt"));
  EXPECT_EQ(Entries(), 1u);
}

}  // namespace
