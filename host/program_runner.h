// SPDX-License-Identifier: MIT
// The run skeleton every front-end shares: a machine on the chosen clock, the magazine's
// program state, one run of the magazine under a front-end, and the report of how it ended.
#pragma once

#include <string>

#include "host/options.h"
#include "host/program.h"
#include "platform/frontend.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace host {

// The machine the options ask for: data directory and heap size, on the chosen clock, with
// the front-end's rule for keys that find the BIOS buffer full (interactive front-ends drop
// them as a PC does; scripted keys wait).
pc::MachineSettings MachineSettingsFor(const HostOptions& options, pc::ClockKind clock,
                                       pc::FullBufferRule fullBuffer);

struct Outcome {
  bool programEnded = false;  // the program ended by itself (else the host stopped it)
  int exitCode = 0;
  std::string hostMessage;       // for standard error
  bool printLastOutput = false;  // the host stopped the program but its last output is shown
  bool outputLost = false;       // standard output takes nothing (a terminal that has gone)
};

// A front-end as the run drives it: the machine's front-end, and what it does before the
// program starts and after it has ended.
class HostFrontend : public pc::Frontend {
 public:
  // Before the program starts; may end the run by throwing pc::HostStop.
  virtual void Start() {}
  // After the run, before the report; may amend the outcome (a script command that failed).
  virtual void Finish(Outcome& outcome) { (void)outcome; }
};

// One run of the program (the magazine, or the viewer). The machine is current for the run's
// lifetime, and the program state lives here, where a front-end can read it (the headless
// dump).
class MagazineRun {
 public:
  // The machine and the program the options ask for (the --view files are read here), with
  // the rule for keys typed into a full keyboard buffer.
  MagazineRun(const HostOptions& options, pc::ClockKind clock, pc::FullBufferRule fullBuffer);
  explicit MagazineRun(const pc::MachineSettings& settings, Program program = {});
  MagazineRun(const MagazineRun&) = delete;
  MagazineRun& operator=(const MagazineRun&) = delete;

  pc::Machine& machine() { return machine_; }
  const ProgramState& state() const { return state_; }

  // Starts the front-end, runs the program to its end or until the host stops it, finishes
  // the front-end, then writes what the program printed last to standard output and the
  // host's message to standard error. The outcome's exit code is the process's.
  Outcome Run(HostFrontend& frontend);

 private:
  pc::Machine machine_;
  pc::MachineScope scope_;
  Program program_;
  ProgramState state_;
};

}  // namespace host
