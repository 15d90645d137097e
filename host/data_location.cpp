// SPDX-License-Identifier: MIT
#include "host/data_location.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/data_check.h"
#include "platform/printable.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// An absolute path for messages, as plain as it can be made.
std::string Shown(const std::string& path) {
  // Canonical form needs the path to exist, so a missing folder falls back to its absolute form,
  // and to the text as given if even that fails.
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  if (!error) return canonical.string();
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

FolderLook LookInFolder(const std::string& directory) {
  FolderLook look;
  // One flag per table entry rather than a counter: a folder holding the same name in two
  // spellings still counts that file once.
  std::vector<bool> held(kDataFileSums.size());
  std::error_code error;
  fs::directory_iterator entry(directory, error);
  // A folder that is missing or is not a directory leaves `problem` empty and counts zero files;
  // other errors are reported.
  if (error == std::errc::permission_denied) {
    // Searched but not listed: each name as the magazine would open it.
    for (std::size_t i = 0; i < held.size(); ++i) {
      std::string lower(kDataFileSums[i].name), upper(lower);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& name : {lower, upper}) {
        std::error_code typeError;
        if (fs::is_regular_file(fs::path(directory) / name, typeError)) held[i] = true;
        // Denied here too means the folder cannot even be searched, so now there is a problem to
        // report.
        if (typeError == std::errc::permission_denied)
          look.problem =
              "cannot look in " + Printable(Shown(directory)) + ": " + typeError.message();
      }
    }
  } else if (error && error != std::errc::no_such_file_or_directory &&
             error != std::errc::not_a_directory) {
    look.problem = "cannot look in " + Printable(Shown(directory)) + ": " + error.message();
  }
  // An error from opening skips this loop, and one from `increment` ends it with the files found
  // so far kept.
  for (fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::string_view wanted = kDataFileSums[i].name;
      std::error_code typeError;
      // The lengths are compared first because `strncasecmp` looks at no more than `name.size()`
      // characters, so a shorter name would match as a prefix.
      if (name.size() == wanted.size() &&
          strncasecmp(name.c_str(), wanted.data(), name.size()) == 0 &&
          entry->is_regular_file(typeError))
        held[i] = true;
    }
  }
  look.files = static_cast<int>(std::count(held.begin(), held.end(), true));
  return look;
}

std::string InstalledDataDirectory(const std::string& executable) {
  if (executable.empty()) return "";
  // KORVAN_DATA_FROM_BINDIR: the install rules' data folder relative to their program folder.
  return (fs::path(executable).parent_path() / KORVAN_DATA_FROM_BINDIR).lexically_normal().string();
}

std::string RunningExecutable(const std::string& argv0, const char* searchPath,
                              const std::string& selfLink) {
  std::error_code error;
  if (const fs::path path = fs::read_symlink(selfLink, error); !error) return path.string();
  if (argv0.empty()) return "";
  // Directories can pass the `X_OK` test as well, hence the regular file check. Links are resolved
  // so that the parent folder is that of the real program, from which InstalledDataDirectory
  // starts.
  const auto resolved = [](const fs::path& candidate) -> std::string {
    std::error_code ignored;
    if (!fs::is_regular_file(candidate, ignored) || ::access(candidate.c_str(), X_OK) != 0)
      return "";
    const fs::path canonical = fs::canonical(candidate, ignored);
    return ignored ? "" : canonical.string();
  };
  if (argv0.find('/') != std::string::npos) return resolved(argv0);
  // As the shell found it: the first executable file of that name along PATH (an empty
  // entry is the current directory).
  const std::string folders = searchPath != nullptr ? searchPath : "";
  // The `<=` lets an empty last entry be tried: for "/a:" the starts are 0 ("/a") and 3 (empty, so
  // "."), and 4 ends the loop. An unset PATH gives one empty entry.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t colon = folders.find(':', start);
    if (colon == std::string::npos) colon = folders.size();
    const std::string folder = folders.substr(start, colon - start);
    if (std::string found = resolved(fs::path(folder.empty() ? "." : folder) / argv0);
        !found.empty())
      return found;
    start = colon + 1;
  }
  return "";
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
  // Stays the first candidate when no folder holds a data file.
  location.directory = candidates.front();
  for (const std::string& candidate : candidates) {
    location.searched.push_back(Shown(candidate));
    const FolderLook look = LookInFolder(candidate);
    // Added even when empty, so that `problems` and `searched` share their indexes, which
    // NoDataNote relies on.
    location.problems.push_back(look.problem);
    // The first folder with any file wins, but the loop goes on, so later candidates are still
    // listed as searched.
    if (!location.found && look.files > 0) {
      location.directory = candidate;
      location.found = true;
    }
  }
  return location;
}

std::string NoDataNote(const DataLocation& location) {
  std::string folders, problems;
  for (std::size_t i = 0; i < location.searched.size(); ++i) {
    // With three folders this gives "A, B or C", with two "A or B".
    if (i > 0) folders += i + 1 == location.searched.size() ? " or " : ", ";
    folders += Printable(location.searched[i]);
    // The problem text goes in as it is: LookInFolder has already passed its path through
    // Printable.
    if (i < location.problems.size() && !location.problems[i].empty())
      problems += " (" + location.problems[i] + ")";
  }
  return "no data files (KOR_*.PAK, KOR_ANSI.DAT) in " + folders + problems +
         "; start korvan in the folder that holds them or name it with --data DIR";
}

}  // namespace host
