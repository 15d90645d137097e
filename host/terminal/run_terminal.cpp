// SPDX-License-Identifier: MIT
// `korvan --terminal`, and korvan without a graphical display: the magazine in this terminal.
#include <cstdio>

#include "host/frontends.h"
#include "host/program_runner.h"
#include "host/terminal/terminal_frontend.h"
#include "host/terminal/terminal_session.h"
#include "platform/printable.h"

namespace host {

int RunTerminal(const HostOptions& options) {
  terminal::FrontendSettings settings = terminal::SettingsFromEnvironment(options.escapeWaitMs);
  settings.output = options.terminalOutput;
  // A terminal that cannot place the cursor is left untouched.
  if (!settings.cursorAddressing) {
    std::fprintf(stderr, "korvan: the terminal (TERM=%s) cannot place the cursor; try --window\n",
                 Printable(settings.term).c_str());
    return 2;
  }
  std::string error;
  const std::unique_ptr<terminal::TerminalSession> session = terminal::TerminalSession::Open(error);
  if (!session) {
    std::fprintf(stderr, "korvan: %s\n", error.c_str());
    return 2;
  }
  MagazineRun run(options, pc::ClockKind::Real, pc::FullBufferRule::Drop);
  terminal::TerminalFrontend frontend(run.machine(), *session, settings);
  try {
    return run.Run(frontend).exitCode;
  } catch (...) {
    // Anything else that ends the process still gives the terminal back first.
    session->Restore();
    throw;
  }
}

}  // namespace host
