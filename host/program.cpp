// SPDX-License-Identifier: MIT
#include "host/program.h"

#include "app/viewer.h"
#include "platform/input_file.h"

namespace host {

// Turns the parsed options into a Program and runs it. ProgramFor reads each --view file up front
// through ReadViewerFile, which records a failure in the file's readProblem instead of stopping.
// RunProgram then prefers the viewer, next the chosen place, and otherwise starts the magazine
// normally.
ViewerFile ReadViewerFile(const std::string& path) {
  ViewerFile file;
  file.name = path;
  const std::string name = path.substr(path.rfind('/') + 1);
  // Never waits: a FIFO or a device is refused without being opened.
  files::FileBytes read = files::ReadRegularFile(path, kMaxViewBytes);
  if (!read.read) {
    file.readProblem = "cannot read " + name + ": " + read.why;
    return file;
  }
  file.bytes.assign(read.bytes.begin(), read.bytes.end());
  // Here readProblem comes with bytes, so a message does not mean that the file is empty.
  if (read.cut) file.readProblem = "only the first 32 MiB were read";
  return file;
}

Program ProgramFor(const HostOptions& options) {
  Program program;
  if (options.openSection != 0)
    program.openAt = MagazinePlace{options.openSection, options.openEntry};
  program.baud = options.baud;
  for (const std::string& path : options.viewFiles)
    program.viewFiles.push_back(ReadViewerFile(path));
  return program;
}

void RunProgram(const Program& program, ProgramState& state) {
  if (!program.viewFiles.empty()) {
    RunViewer(program.viewFiles, program.baud);
  } else if (program.openAt) {
    RunMagazineAt(state, *program.openAt);
  } else {
    RunMagazine(state);
  }
}

}  // namespace host
