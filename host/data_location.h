// SPDX-License-Identifier: MIT
// Where korvan finds the magazine's five data files. With --data, in that folder. Without it,
// in the current directory when it holds any of them, else in the share/korvan folder of the
// installation korvan runs from, found from the executable's own path (/proc/self/exe, or
// without /proc from argv[0] and PATH) so that a moved installation still finds its data.
// The magazine's start-up check then says whether the files it finds are whole; when there
// were none at all, the host adds NoDataNote.
#pragma once

#include <string>
#include <vector>

namespace host {

struct DataLocation {
  std::string directory;              // where the magazine reads its data files
  std::vector<std::string> searched;  // the folders looked in, in order, as absolute paths
  std::vector<std::string> problems;  // for each, why it could not be looked in (or empty)
  bool found = false;                 // `directory` holds at least one data file
};

// `given` is the folder of --data, empty when the option was not given; `currentDirectory`
// is the folder korvan was started in; `executable` the running program's path (may be
// empty when unknown).
DataLocation LocateData(const std::string& given, const std::string& currentDirectory,
                        const std::string& executable);

struct FolderLook {
  int files = 0;        // how many of the five data files it holds
  std::string problem;  // why it could not be looked in; empty when it could
};

// How many of the five data files `directory` holds: plain files with the names the start-up
// check opens, compared without regard to case. A folder that may be searched but not listed
// is asked for the names as the magazine asks (as they are, in lower and in upper case).
FolderLook LookInFolder(const std::string& directory);
inline int DataFilesIn(const std::string& directory) { return LookInFolder(directory).files; }

// The installed data folder of the program at `executable`: PREFIX/share/korvan for
// PREFIX/bin/korvan (the relative layout of the install rules). Empty for an empty path.
std::string InstalledDataDirectory(const std::string& executable);

// The path of the running executable, symbolic links resolved: `selfLink` (the system's
// /proc/self/exe) where it can be read, else from `argv0`: a path when it holds a slash
// (from the current directory when relative), else the first executable file of that name
// in the folders of `searchPath` (PATH's value; null when unset). Empty when unknown.
std::string RunningExecutable(const std::string& argv0, const char* searchPath,
                              const std::string& selfLink = "/proc/self/exe");

// The line for standard error when no data files were found: the folders looked in (and why
// one could not be), and what --data does.
std::string NoDataNote(const DataLocation& location);

}  // namespace host
