// SPDX-License-Identifier: MIT
// korvan: chooses a front-end from the host options and runs the magazine in it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/data_location.h"
#include "host/frontends.h"
#include "host/headless/run_headless.h"
#include "host/options.h"
#include "korvan/version.h"
#include "platform/standard_streams.h"

namespace {

// Writes `text` to standard output and gives the exit code: 0, or 2 with a message when
// standard output cannot take it.
int Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return files::FinishStandardStreams(0, "korvan");
}

int RunFrontend(const host::HostOptions& options) {
  switch (options.frontend) {
    case host::FrontendKind::Headless:
      return headless::RunHeadless(options);
    case host::FrontendKind::Window:
      return host::RunWindow(options);
    case host::FrontendKind::Terminal:
      return host::RunTerminal(options);
    case host::FrontendKind::Automatic:
      break;
  }
  // Reached only when no front-end was named. A variable that is set but empty counts as no
  // display.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool graphical =
      (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
  // A display alone is not enough: without window support the terminal is used.
  if (graphical && host::WindowAvailable()) return host::RunWindow(options);
  return host::RunTerminal(options);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const host::ParsedOptions parsed = host::ParseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "korvan: %s\n", parsed.error.c_str());
    return 2;
  }
  host::HostOptions options = parsed.options;
  if (options.help) return Print(host::HelpText());
  if (options.version) return Print("korvan " KORVAN_VERSION "\n");
  const host::DataLocation data =
      host::LocateData(options.dataGiven ? options.dataDirectory : "", ".",
                       host::RunningExecutable(argc > 0 ? argv[0] : "", std::getenv("PATH")));
  options.dataDirectory = data.directory;
  const int status = RunFrontend(options);
  // The viewer reads no data files: only the magazine's run is told where none were found.
  if (!data.found && options.viewFiles.empty())
    std::fprintf(stderr, "korvan: %s\n", host::NoDataNote(data).c_str());
  // Standard error, and standard output where the run did not already check it.
  const int finished = files::FinishStandardStreams(status, "korvan");
  return status == 0 ? finished : status;
}
