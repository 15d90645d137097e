// `korvan --terminal`, and korvan without a graphical display: the magazine in this terminal.
#include <cstdio>

#include "host/frontends.h"
#include "host/program_runner.h"
#include "host/terminal/terminal_frontend.h"
#include "host/terminal/terminal_session.h"

namespace host {

int RunTerminal(const HostOptions& options) {
  std::string error;
  const std::unique_ptr<terminal::TerminalSession> session = terminal::TerminalSession::Open(error);
  if (!session) {
    std::fprintf(stderr, "korvan: %s\n", error.c_str());
    return 2;
  }
  MagazineRun run(options, pc::ClockKind::Real, pc::FullBufferRule::Drop);
  terminal::TerminalFrontend frontend(run.machine(), *session,
                                      terminal::SettingsFromEnvironment(options.escapeWaitMs));
  try {
    return run.Run(frontend).exitCode;
  } catch (...) {
    // Anything else that ends the process still gives the terminal back first.
    session->Restore();
    throw;
  }
}

}  // namespace host
