// SPDX-License-Identifier: MIT
// The line that tells an author to rebuild after editing a source tree's data files, and the
// one that names data files missing from the data folder.
#include "host/data_sums_hint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped data as data/ in a folder of its own, beside a CMakePresets.json when
// `sourceTree` (what marks a source tree's data folder).
fs::path CopyOfData(const std::string& name, bool sourceTree) {
  const fs::path root =
      fs::temp_directory_path() / ("korvan-hint-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(root);
  fs::create_directories(root);
  if (sourceTree) std::ofstream(root / "CMakePresets.json") << "{}\n";
  fs::copy(KORVAN_DATA_DIR, root / "data", fs::copy_options::recursive);
  return root / "data";
}

void AddOneToFirstByte(const fs::path& file) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  char first = 0;
  io.get(first);
  io.seekp(0);
  io.put(static_cast<char>(first + 1));
}

std::string HintFor(const fs::path& data) {
  pc::MachineSettings settings;
  settings.dataDirectory = data.string();
  pc::Machine machine(settings);
  pc::MachineScope scope(machine);
  return host::DataSumsHint(data.string());
}

TEST(DataSumsHint, NamesTheEditedFilesAndTheRebuildOnlyForASourceTreesData) {
  const fs::path data = CopyOfData("edited", true);
  EXPECT_EQ(HintFor(data), "") << "nothing edited";
  AddOneToFirstByte(data / "KOR_ANSI.DAT");
  const std::string one = HintFor(data);
  EXPECT_EQ(one.find("KOR_ANSI.DAT has changed since this korvan was built; "), 0u) << one;
  EXPECT_NE(one.find("rebuild it there (cmake --build "), std::string::npos) << one;
  EXPECT_EQ(one.find('\n'), std::string::npos);
  // The command is named from the source tree: no folder of the machine that built korvan.
  EXPECT_EQ(one.find(fs::path(KORVAN_DATA_DIR).parent_path().string()), std::string::npos) << one;
  AddOneToFirstByte(data / "KOR_EDIT.PAK");
  EXPECT_EQ(HintFor(data).find("KOR_EDIT.PAK and KOR_ANSI.DAT have changed"), 0u);
  EXPECT_EQ(HintFor(data.string() + "/").find("KOR_EDIT.PAK and KOR_ANSI.DAT have changed"), 0u);
  fs::remove_all(data.parent_path());

  // Changed data from elsewhere: the magazine's own message says it all.
  const fs::path elsewhere = CopyOfData("elsewhere", false);
  AddOneToFirstByte(elsewhere / "KOR_ANSI.DAT");
  EXPECT_EQ(HintFor(elsewhere), "");
  fs::remove_all(elsewhere.parent_path());
}

TEST(DataSumsHint, NamesTheDataFilesThatCannotBeOpenedWhereverTheFolderIs) {
  for (const bool sourceTree : {true, false}) {
    const fs::path data = CopyOfData("missing", sourceTree);
    const std::string folder = fs::canonical(data).string();
    fs::remove(data / "KOR_REVI.PAK");
    EXPECT_EQ(HintFor(data), "cannot open KOR_REVI.PAK in the data folder " + folder +
                                 " (missing, or not readable)");
    fs::remove(data / "KOR_ANSI.DAT");
    fs::remove(data / "KOR_EDIT.PAK");
    EXPECT_EQ(HintFor(data),
              "cannot open KOR_EDIT.PAK, KOR_REVI.PAK and KOR_ANSI.DAT in the data folder " +
                  folder + " (missing, or not readable)");
    // None at all: the data lookup's own note covers it.
    for (const char* name : {"KOR_ARTI.PAK", "KOR_INTE.PAK"}) fs::remove(data / name);
    EXPECT_EQ(HintFor(data), "");
    fs::remove_all(data.parent_path());
  }
}

}  // namespace
