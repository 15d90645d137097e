// SPDX-License-Identifier: MIT
#include "host/data_location.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/data_check.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// An absolute path for messages, as plain as it can be made.
std::string Shown(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  if (!error) return canonical.string();
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

int DataFilesIn(const std::string& directory) {
  std::vector<bool> held(kDataFileSums.size());
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::string_view wanted = kDataFileSums[i].name;
      std::error_code typeError;
      if (name.size() == wanted.size() &&
          strncasecmp(name.c_str(), wanted.data(), name.size()) == 0 &&
          entry->is_regular_file(typeError))
        held[i] = true;
    }
  }
  return static_cast<int>(std::count(held.begin(), held.end(), true));
}

std::string InstalledDataDirectory(const std::string& executable) {
  if (executable.empty()) return "";
  // KORVAN_DATA_FROM_BINDIR: the install rules' data folder relative to their program folder.
  return (fs::path(executable).parent_path() / KORVAN_DATA_FROM_BINDIR).lexically_normal().string();
}

std::string RunningExecutable() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? "" : path.string();
}

DataLocation LocateData(const std::string& given, const std::string& currentDirectory,
                        const std::string& executable) {
  std::vector<std::string> candidates;
  if (!given.empty()) {
    candidates.push_back(given);
  } else {
    candidates.push_back(currentDirectory);
    const std::string installed = InstalledDataDirectory(executable);
    if (!installed.empty()) candidates.push_back(installed);
  }
  DataLocation location;
  location.directory = candidates.front();
  for (const std::string& candidate : candidates) {
    location.searched.push_back(Shown(candidate));
    if (!location.found && DataFilesIn(candidate) > 0) {
      location.directory = candidate;
      location.found = true;
    }
  }
  return location;
}

std::string NoDataNote(const DataLocation& location) {
  std::string folders;
  for (std::size_t i = 0; i < location.searched.size(); ++i) {
    if (i > 0) folders += i + 1 == location.searched.size() ? " or " : ", ";
    folders += location.searched[i];
  }
  return "no data files (KOR_*.PAK, KOR_ANSI.DAT) in " + folders +
         "; start korvan in the folder that holds them or name it with --data DIR";
}

}  // namespace host
