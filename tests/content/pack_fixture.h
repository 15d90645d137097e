// SPDX-License-Identifier: MIT
// A virtual-time machine whose data directory is a fresh temporary one, and small article
// packs written into it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "state/program_state.h"

struct FixtureArticle {
  std::string title;
  std::vector<std::string> body;
  std::string author;
  std::string date;
};

inline FixtureArticle Article(std::string title, std::vector<std::string> body = {},
                              std::string author = "Author", std::string date = "Date") {
  return {std::move(title), std::move(body), std::move(author), std::move(date)};
}

// The articles back to back, each ended by the terminator line; every line ends with `end`.
inline std::string Pack(const std::vector<FixtureArticle>& articles,
                        const std::string& end = "\r\n") {
  std::string bytes;
  for (const FixtureArticle& a : articles) {
    bytes += a.title + end + a.author + end + a.date + end;
    for (const std::string& line : a.body) bytes += line + end;
    bytes += "xxkorvanxx" + end;
  }
  return bytes;
}

// Body lines "line 1" to "line n".
inline std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

inline std::filesystem::path FreshTestDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("korvan-content-") + info->test_suite_name() + "-" + info->name() +
                     "-" + std::to_string(getpid());
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline pc::MachineSettings InDirectory(const std::filesystem::path& dir) {
  pc::MachineSettings s;
  s.dataDirectory = dir.string();
  s.heapBytes = 64 * 1024;
  return s;
}

class DataDirectoryTest : public MachineTest {
 protected:
  DataDirectoryTest() : DataDirectoryTest(FreshTestDirectory()) {}
  ~DataDirectoryTest() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Runs `body` and returns the exit code it stopped the program with (-1 if it did not).
  template <typename Body>
  static int StopCode(Body body) {
    try {
      body();
    } catch (const pc::ProgramStop& stop) {
      return stop.exitCode;
    }
    return -1;
  }

  std::filesystem::path dir_;

 private:
  explicit DataDirectoryTest(const std::filesystem::path& dir)
      : MachineTest(InDirectory(dir)), dir_(dir) {}
};

// Four packs in the data directory and a program state with its title table.
class PackTest : public DataDirectoryTest {
 protected:
  PackTest() {
    state_.titles = AllocBlock(kTitleTableBytes);
    for (const char* name : {"KOR_EDIT.PAK", "KOR_ARTI.PAK", "KOR_REVI.PAK", "KOR_INTE.PAK"})
      Write(name, Pack({Article(name)}));
  }
  std::string Title(int section, int entry) {
    return std::string(TitleOf(state_, section, entry).view());
  }
  std::string Slot(int slot) { return std::string(ArticleLine(state_, slot).view()); }
  int Count(int section) const {
    return state_.articleCount[static_cast<std::size_t>(section - 1)];
  }
  PackLine Start(int section, int entry) const {
    return state_
        .startLine[static_cast<std::size_t>(section - 1)][static_cast<std::size_t>(entry - 1)];
  }

  ProgramState state_;
};
