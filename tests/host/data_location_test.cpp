// SPDX-License-Identifier: MIT
#include "host/data_location.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A current directory "here" and an installation "prefix" (bin/korvan, share/korvan) in a
// fresh folder.
class DataLocationTest : public ::testing::Test {
 protected:
  // The process id in the path keeps test processes running side by side out of each other's
  // folders. Clearing the folder first removes what an earlier process with the same id may have
  // left.
  DataLocationTest()
      : root_(fs::temp_directory_path() / "korvan-data-location" / std::to_string(getpid())) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "here");
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "prefix" / "share" / "korvan");
  }
  ~DataLocationTest() override { fs::remove_all(root_); }

  // The folder must exist already, since opening a stream creates the file but not its folder. One
  // byte is enough: these tests look at names and file types, not contents.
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
  // A single data file in the current directory outweighs a complete installation. With none in
  // either place the installation is still the directory returned, and only the found flag tells
  // the difference.
  const Case cases[] = {
      {"all five here", kAllFive, kAllFive, true, true},
      {"one here, damaged or not", {"KOR_EDIT.PAK"}, kAllFive, true, true},
      {"names in any case", {"kor_ansi.dat"}, {}, true, true},
      {"none here", {"README"}, kAllFive, false, true},
      {"none anywhere", {"README", "KOR_EDIT.BAK"}, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are emptied for each case, or files put there by the case before would be
    // counted.
    fs::remove_all(root_ / "here");
    fs::remove_all(Installed());
    fs::create_directories(root_ / "here");
    fs::create_directories(Installed());
    Put("here", c.here);
    Put("prefix/share/korvan", c.installed);

    const host::DataLocation location = host::LocateData("", Here(), Korvan());
    EXPECT_EQ(location.directory, c.fromHere ? Here() : Installed());
    EXPECT_EQ(location.found, c.found);
    // Both folders are listed even when the first one already held the data.
    EXPECT_EQ(location.searched, (std::vector<std::string>{Here(), Installed()}));
  }
}

TEST_F(DataLocationTest, OnlyPlainFilesCount) {
  fs::create_directories(root_ / "here" / "KOR_EDIT.PAK");
  EXPECT_EQ(host::DataFilesIn(Here()), 0);
  // Opening a stream on the folder KOR_EDIT.PAK fails without an exception, so four files are
  // written.
  Put("here", kAllFive);  // all but KOR_EDIT.PAK, a folder
  EXPECT_EQ(host::DataFilesIn(Here()), 4);
  // A folder that does not exist counts as holding none instead of throwing.
  EXPECT_EQ(host::DataFilesIn((root_ / "nowhere").string()), 0);
}

TEST_F(DataLocationTest, DataFolderGivenIsTheOnlyOneLookedIn) {
  Put("prefix/share/korvan", kAllFive);
  // The installation holds all five files, yet neither it nor the current directory is tried once
  // a data folder is given.
  const host::DataLocation location = host::LocateData(Here(), ".", Korvan());
  EXPECT_EQ(location.directory, Here());
  EXPECT_FALSE(location.found);
  EXPECT_EQ(location.searched, std::vector<std::string>{Here()});
}

TEST_F(DataLocationTest, InstalledDataBesideTheProgramFolder) {
  // Worked out from the path: up from the program's bin folder, then down into share/korvan. This
  // test creates no such folder.
  EXPECT_EQ(host::InstalledDataDirectory("/opt/korvan/bin/korvan"), "/opt/korvan/share/korvan");
  EXPECT_EQ(host::InstalledDataDirectory(""), "");
  // Without a known executable only the current directory is looked in.
  EXPECT_EQ(host::LocateData("", Here(), "").searched, std::vector<std::string>{Here()});
  const std::string self = host::RunningExecutable("", nullptr);
  EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

TEST_F(DataLocationTest, WithoutProcTheProgramIsFoundFromItsNameAndPath) {
  Put("prefix/bin", {"korvan"});
  // A file made by a stream has no execute permission, and the search along PATH accepts only
  // executable files.
  fs::permissions(Korvan(), fs::perms::owner_all);
  // Never created, so reading the link there fails and the name and PATH have to serve.
  const std::string noProc = (root_ / "no-proc" / "exe").string();
  // A path: as it is, from the current directory when relative.
  EXPECT_EQ(host::RunningExecutable(Korvan(), nullptr, noProc), Korvan());
  ASSERT_EQ(chdir((root_ / "prefix").c_str()), 0);
  EXPECT_EQ(host::RunningExecutable("bin/korvan", nullptr, noProc), Korvan());
  // A bare name: the first executable file of that name along PATH.
  const std::string path = (root_ / "here").string() + ":" + (root_ / "prefix" / "bin").string();
  // The first folder in the path has no korvan at this point, so the search has to go on to the
  // second.
  EXPECT_EQ(host::RunningExecutable("korvan", path.c_str(), noProc), Korvan());
  EXPECT_EQ(host::RunningExecutable("korvan", "/nowhere", noProc), "");
  EXPECT_EQ(host::RunningExecutable("", path.c_str(), noProc), "");
  // Symbolic links resolved, so an installation reached through one finds its data.
  fs::create_symlink(Korvan(), root_ / "here" / "kv");
  EXPECT_EQ(host::RunningExecutable("kv", path.c_str(), noProc), Korvan());
  // Taken from the link's own path the answer would be share/korvan directly under the test's
  // root, which does not exist.
  EXPECT_EQ(host::InstalledDataDirectory(host::RunningExecutable("kv", path.c_str(), noProc)),
            Installed());
  // The current directory belongs to the whole process and the fixture is about to delete this
  // one, so leave it first.
  ASSERT_EQ(chdir("/"), 0);
}

// Root reads every folder: for a test of what others may not read, the override is taken from
// this process's effective capabilities and given back after.
class WithoutReadOverride {
 public:
  WithoutReadOverride() {
    // Other users have no override to give up, so nothing is changed and works() is true for them.
    if (geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    // A copy, because saved_ has to stay as it was for the destructor to restore.
    __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
    // Either capability alone would still let root list the folder, so both go. Both numbers are
    // below 32 and so lie in the first of the two words. The permitted set is left alone, which is
    // what allows the effective bits to be raised again later.
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = syscall(SYS_capset, &header_, dropped) == 0;
  }
  ~WithoutReadOverride() {
    // When reading or setting the capabilities failed there is nothing to undo, and saved_ may
    // hold no real values.
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }
  bool works() const { return geteuid() != 0 || dropped_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

TEST_F(DataLocationTest,
       AFolderThatCannotBeListedIsAskedForTheNamesAndOneThatCannotBeSearchedIsSaid) {
  // The files go in while the folder can still be written to; the permissions set next would
  // prevent it.
  Put("prefix/share/korvan", kAllFive);
  // Searchable, not listable: the files are there, as the magazine will open them.
  fs::permissions(Installed(),
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  {
    // The inner block limits the time without the override; it is given back at the closing brace.
    WithoutReadOverride override;
    if (!override.works()) GTEST_SKIP() << "root here cannot give up its read override";
    const host::DataLocation location = host::LocateData("", Here(), Korvan());
    EXPECT_TRUE(location.found);
    EXPECT_EQ(location.directory, Installed());
    // Without a listing the count can only come from trying the five names one by one, which needs
    // search permission alone.
    EXPECT_EQ(host::DataFilesIn(Installed()), 5);
  }
  // Not even searchable: not found, and the note says why.
  fs::permissions(Installed(), fs::perms::none);
  {
    // No works() check here: had the override been impossible to give up, the block above would
    // have skipped the test.
    WithoutReadOverride override;
    const host::DataLocation location = host::LocateData("", Here(), Korvan());
    EXPECT_FALSE(location.found);
    const std::string note = host::NoDataNote(location);
    EXPECT_NE(note.find("(cannot look in " + Installed() + ": Permission denied)"),
              std::string::npos)
        << note;
  }
  // The fixture's destructor has to list and empty this folder, which an owner without these
  // permissions could not do.
  fs::permissions(Installed(), fs::perms::owner_all);
}

TEST(DataLocation, NoDataNoteNamesTheFoldersAndTheOption) {
  host::DataLocation location;
  location.searched = {"/home/reader"};
  EXPECT_EQ(host::NoDataNote(location),
            "no data files (KOR_*.PAK, KOR_ANSI.DAT) in /home/reader; start korvan in the folder "
            "that holds them or name it with --data DIR");
  location.searched = {"/home/reader", "/usr/share/korvan"};
  // Two folders are joined by "or"; the text around them in the search pins where the list begins
  // and ends.
  EXPECT_NE(host::NoDataNote(location).find(" in /home/reader or /usr/share/korvan; "),
            std::string::npos);
}

}  // namespace
