#include "host/program_runner.h"

#include <cstdio>

#include "app/magazine.h"
#include "platform/runtime.h"

namespace host {

pc::MachineSettings MachineSettingsFor(const HostOptions& options, bool virtualTime) {
  pc::MachineSettings settings;
  settings.dataDirectory = options.dataDirectory;
  settings.heapBytes = options.heapBytes;
  settings.virtualTime = virtualTime;
  return settings;
}

Outcome RunMagazineOn(pc::Machine&) {
  Outcome outcome;
  try {
    RunMagazine();
    // The magazine always ends through EndProgram; returning is a plain end.
    outcome.programEnded = true;
  } catch (const pc::ProgramStop& stop) {
    outcome.programEnded = true;
    outcome.exitCode = stop.exitCode;
  } catch (const pc::HostStop& stop) {
    outcome.exitCode = stop.exitCode;
    outcome.hostMessage = stop.message;
    outcome.printLastOutput = stop.printLastOutput;
  }
  return outcome;
}

void ReportOutcome(const pc::Machine& machine, const Outcome& outcome) {
  std::string words;
  if (outcome.programEnded) {
    words = machine.console.finalWords;
  } else if (outcome.printLastOutput) {
    // Stopped from outside: only whole lines the program printed, not the labels and
    // titles that screens write without a line end.
    const std::string& transcript = machine.console.transcript;
    words = transcript.substr(0, transcript.rfind('\n') + 1);
  }
  std::fwrite(words.data(), 1, words.size(), stdout);
  std::fflush(stdout);
  if (!outcome.hostMessage.empty())
    std::fprintf(stderr, "korvan: %s\n", outcome.hostMessage.c_str());
}

}  // namespace host
