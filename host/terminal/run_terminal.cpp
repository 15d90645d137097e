// `korvan --terminal`, and korvan without a graphical display: the magazine in this terminal.
#include <cstdio>

#include "host/frontends.h"
#include "host/program_runner.h"
#include "host/terminal/terminal_frontend.h"
#include "host/terminal/terminal_session.h"
#include "platform/runtime.h"

namespace host {

int RunTerminal(const HostOptions& options) {
  std::string error;
  const std::unique_ptr<terminal::TerminalSession> session = terminal::TerminalSession::Open(error);
  if (!session) {
    std::fprintf(stderr, "korvan: %s\n", error.c_str());
    return 2;
  }
  pc::Machine machine(host::MachineSettingsFor(options, /*virtualTime=*/false));
  pc::MachineScope scope(machine);
  terminal::TerminalFrontend frontend(machine, *session,
                                      terminal::SettingsFromEnvironment(options.escapeWaitMs));
  machine.SetFrontend(&frontend);

  Outcome outcome;
  try {
    bool started = false;
    try {
      frontend.Start();
      started = true;
    } catch (const pc::HostStop& stop) {
      outcome.exitCode = stop.exitCode;
      outcome.hostMessage = stop.message;
      outcome.printLastOutput = stop.printLastOutput;
    }
    if (started) outcome = RunMagazineOn(machine);
  } catch (...) {
    session->Restore();
    throw;
  }
  frontend.Finish();
  machine.SetFrontend(nullptr);
  session->Restore();
  ReportOutcome(machine, outcome);
  return outcome.exitCode;
}

}  // namespace host
