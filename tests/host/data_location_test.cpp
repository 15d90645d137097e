// SPDX-License-Identifier: MIT
#include "host/data_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A current directory "here" and an installation "prefix" (bin/korvan, share/korvan) in a
// fresh folder.
class DataLocationTest : public ::testing::Test {
 protected:
  DataLocationTest()
      : root_(fs::temp_directory_path() / "korvan-data-location" / std::to_string(getpid())) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "here");
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "prefix" / "share" / "korvan");
  }
  ~DataLocationTest() override { fs::remove_all(root_); }

  void Put(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) std::ofstream(root_ / folder / name) << "x";
  }
  std::string Here() const { return (root_ / "here").string(); }
  std::string Korvan() const { return (root_ / "prefix" / "bin" / "korvan").string(); }
  std::string Installed() const { return (root_ / "prefix" / "share" / "korvan").string(); }

  fs::path root_;
};

const std::vector<std::string> kAllFive = {"KOR_EDIT.PAK", "KOR_ARTI.PAK", "KOR_REVI.PAK",
                                           "KOR_INTE.PAK", "KOR_ANSI.DAT"};

TEST_F(DataLocationTest, CurrentDirectoryWhenItHoldsADataFileElseTheInstallation) {
  struct Case {
    const char* what;
    std::vector<std::string> here;
    std::vector<std::string> installed;
    bool fromHere;
    bool found;
  };
  const Case cases[] = {
      {"all five here", kAllFive, kAllFive, true, true},
      {"one here, damaged or not", {"KOR_EDIT.PAK"}, kAllFive, true, true},
      {"names in any case", {"kor_ansi.dat"}, {}, true, true},
      {"none here", {"README"}, kAllFive, false, true},
      {"none anywhere", {"README", "KOR_EDIT.BAK"}, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "here");
    fs::remove_all(Installed());
    fs::create_directories(root_ / "here");
    fs::create_directories(Installed());
    Put("here", c.here);
    Put("prefix/share/korvan", c.installed);

    const host::DataLocation location = host::LocateData("", Here(), Korvan());
    EXPECT_EQ(location.directory, c.fromHere ? Here() : Installed());
    EXPECT_EQ(location.found, c.found);
    EXPECT_EQ(location.searched, (std::vector<std::string>{Here(), Installed()}));
  }
}

TEST_F(DataLocationTest, OnlyPlainFilesCount) {
  fs::create_directories(root_ / "here" / "KOR_EDIT.PAK");
  EXPECT_EQ(host::DataFilesIn(Here()), 0);
  Put("here", kAllFive);  // all but KOR_EDIT.PAK, a folder
  EXPECT_EQ(host::DataFilesIn(Here()), 4);
  EXPECT_EQ(host::DataFilesIn((root_ / "nowhere").string()), 0);
}

TEST_F(DataLocationTest, DataFolderGivenIsTheOnlyOneLookedIn) {
  Put("prefix/share/korvan", kAllFive);
  const host::DataLocation location = host::LocateData(Here(), ".", Korvan());
  EXPECT_EQ(location.directory, Here());
  EXPECT_FALSE(location.found);
  EXPECT_EQ(location.searched, std::vector<std::string>{Here()});
}

TEST_F(DataLocationTest, InstalledDataBesideTheProgramFolder) {
  EXPECT_EQ(host::InstalledDataDirectory("/opt/korvan/bin/korvan"), "/opt/korvan/share/korvan");
  EXPECT_EQ(host::InstalledDataDirectory(""), "");
  // Without a known executable only the current directory is looked in.
  EXPECT_EQ(host::LocateData("", Here(), "").searched, std::vector<std::string>{Here()});
  const std::string self = host::RunningExecutable("", nullptr);
  EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

TEST(DataLocation, NoDataNoteNamesTheFoldersAndTheOption) {
  host::DataLocation location;
  location.searched = {"/home/reader"};
  EXPECT_EQ(host::NoDataNote(location),
            "no data files (KOR_*.PAK, KOR_ANSI.DAT) in /home/reader; start korvan in the folder "
            "that holds them or name it with --data DIR");
  location.searched = {"/home/reader", "/usr/share/korvan"};
  EXPECT_NE(host::NoDataNote(location).find(" in /home/reader or /usr/share/korvan; "),
            std::string::npos);
}

}  // namespace
