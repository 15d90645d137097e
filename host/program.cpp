// SPDX-License-Identifier: MIT
#include "host/program.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/viewer.h"

namespace host {

ViewerFile ReadViewerFile(const std::string& path) {
  ViewerFile file;
  file.name = path;
  const std::string name = path.substr(path.rfind('/') + 1);
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    file.readProblem = "cannot read " + name + ": it is a directory";
    return file;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    file.readProblem = "cannot read " + name + ": " + std::strerror(errno);
    return file;
  }
  std::vector<std::uint8_t> chunk(64 * 1024);
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
    const std::size_t room = kMaxViewBytes - file.bytes.size();
    file.bytes.insert(file.bytes.end(), chunk.begin(),
                      chunk.begin() + static_cast<long>(std::min(got, room)));
    if (got > room) {
      file.readProblem = "only the first 32 MiB were read";
      break;
    }
    if (got < chunk.size()) {
      if (std::ferror(in))
        file.readProblem = "read error after " + std::to_string(file.bytes.size()) + " bytes";
      break;
    }
  }
  std::fclose(in);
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
