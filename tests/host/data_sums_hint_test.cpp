// SPDX-License-Identifier: MIT
// The line that tells an author to rebuild after editing the data files the sums came from.
#include "host/data_sums_hint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped data in a folder of its own.
fs::path CopyOfData(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("korvan-hint-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::copy(KORVAN_DATA_DIR, dir, fs::copy_options::recursive);
  return dir;
}

void AddOneToFirstByte(const fs::path& file) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  char first = 0;
  io.get(first);
  io.seekp(0);
  io.put(static_cast<char>(first + 1));
}

std::string HintFor(const fs::path& data, const fs::path& sumsSource) {
  pc::MachineSettings settings;
  settings.dataDirectory = data.string();
  pc::Machine machine(settings);
  pc::MachineScope scope(machine);
  return host::DataSumsHint(data.string(), sumsSource.string());
}

TEST(DataSumsHint, NamesTheEditedFilesAndTheRebuildOnlyForTheSumsOwnFolder) {
  const fs::path data = CopyOfData("edited");
  EXPECT_EQ(HintFor(data, data), "") << "nothing edited";
  AddOneToFirstByte(data / "KOR_ANSI.DAT");
  const std::string one = HintFor(data, data);
  EXPECT_EQ(one.find("KOR_ANSI.DAT has changed since this korvan was built; "), 0u) << one;
  EXPECT_NE(one.find("rebuild it (cmake --build "), std::string::npos) << one;
  EXPECT_EQ(one.find('\n'), std::string::npos);
  AddOneToFirstByte(data / "KOR_EDIT.PAK");
  EXPECT_EQ(HintFor(data, data).find("KOR_EDIT.PAK, KOR_ANSI.DAT have changed"), 0u);
  // Data from elsewhere, or a file missing: the magazine's own message says it all.
  EXPECT_EQ(HintFor(data, KORVAN_DATA_DIR), "");
  fs::remove(data / "KOR_REVI.PAK");
  EXPECT_EQ(HintFor(data, data), "");
  fs::remove_all(data);
}

}  // namespace
