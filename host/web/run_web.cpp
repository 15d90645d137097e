// SPDX-License-Identifier: MIT
// The web page's program: the magazine on the data files the page fetched into /data, read
// again from the start whenever the reader asks for it after the end; or the viewer over the
// files the reader gave the page, which it put in /view/1/NAME, /view/2/NAME, ...
#include <dirent.h>

#include <string>

#include "host/program.h"
#include "host/program_runner.h"
#include "host/web/web_frontend.h"

namespace {

// The files in the order the reader gave them.
host::Program ViewerProgram() {
  host::Program program;
  for (int n = 1;; ++n) {
    const std::string folder = "/view/" + std::to_string(n);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) break;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..")
        program.viewFiles.push_back(host::ReadViewerFile(folder + "/" + name));
    }
    closedir(dir);
  }
  return program;
}

}  // namespace

int main() {
  host::HostOptions options;
  options.dataDirectory = "/data";
  host::Program program;
  for (;;) {
    host::MagazineRun run(
        host::MachineSettingsFor(options, pc::ClockKind::Real, pc::FullBufferRule::Drop), program);
    web::WebFrontend frontend(run.machine());
    run.Run(frontend);
    program = frontend.viewRequested() ? ViewerProgram() : host::Program{};
  }
}
