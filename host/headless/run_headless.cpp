#include "host/headless/run_headless.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/headless/headless_host.h"
#include "host/program_runner.h"

namespace headless {

int RunHeadless(const host::HostOptions& options) {
  std::ifstream in(options.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "korvan: cannot read script %s\n", options.script.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  ParsedScript script = ParseScript(text.str());
  if (!script.error.empty()) {
    std::fprintf(stderr, "korvan: %s: %s\n", options.script.c_str(), script.error.c_str());
    return 2;
  }

  host::MagazineRun run(options, pc::ClockKind::Virtual, pc::FullBufferRule::Wait);
  HeadlessHost frontend(std::move(script), run.machine(), run.state());
  return run.Run(frontend).exitCode;
}

}  // namespace headless
