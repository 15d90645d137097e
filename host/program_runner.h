// Runs the magazine on a machine under a front-end and reports how the run ended.
#pragma once

#include <string>

#include "host/options.h"
#include "platform/machine.h"

namespace host {

// The machine the options ask for: data directory and heap size, on the chosen clock.
pc::MachineSettings MachineSettingsFor(const HostOptions& options, bool virtualTime);

struct Outcome {
  bool programEnded = false;  // the program ended by itself (else the host stopped it)
  int exitCode = 0;
  std::string hostMessage;       // for standard error
  bool printLastOutput = false;  // the host stopped the program but its last output is shown
};

// The machine must be current (pc::MachineScope) with its front-end set.
Outcome RunMagazineOn(pc::Machine& machine);

// What the program printed last, for standard output once the front-end has closed, and the
// host's own message for standard error.
void ReportOutcome(const pc::Machine& machine, const Outcome& outcome);

}  // namespace host
