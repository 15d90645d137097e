// SPDX-License-Identifier: MIT
#include "host/program_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/data_sums_hint.h"
#include "platform/runtime.h"

namespace host {

namespace {

// Standard output could not take the program's last words.
constexpr int kExitCannotWrite = 2;

void Report(const pc::Machine& machine, Outcome& outcome) {
  std::string words;
  if (outcome.programEnded) {
    words = machine.console.finalWords;
  } else if (outcome.printLastOutput) {
    // Stopped from outside: only whole lines the program printed, not the labels and
    // titles that screens write without a line end.
    const std::string& transcript = machine.console.transcript;
    words = transcript.substr(0, transcript.rfind('\n') + 1);
  }
  bool writeFailed = false;
  int writeError = 0;
  if (!outcome.outputLost) {
    errno = 0;
    std::fwrite(words.data(), 1, words.size(), stdout);
    writeFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    writeError = errno;
  }
  if (!outcome.hostMessage.empty())
    std::fprintf(stderr, "korvan: %s\n", outcome.hostMessage.c_str());
  if (writeFailed) {
    std::fprintf(stderr, "korvan: cannot write to standard output: %s\n",
                 writeError != 0 ? std::strerror(writeError) : "a write failed");
    if (outcome.exitCode == 0) outcome.exitCode = kExitCannotWrite;
    std::clearerr(stdout);  // said once, here
  }
}

}  // namespace

pc::MachineSettings MachineSettingsFor(const HostOptions& options, pc::ClockKind clock,
                                       pc::FullBufferRule fullBuffer) {
  pc::MachineSettings settings;
  settings.dataDirectory = options.dataDirectory;
  settings.heapBytes = options.heapBytes;
  settings.clock = clock;
  settings.fullBuffer = fullBuffer;
  return settings;
}

MagazineRun::MagazineRun(const HostOptions& options, pc::ClockKind clock,
                         pc::FullBufferRule fullBuffer)
    : MagazineRun(MachineSettingsFor(options, clock, fullBuffer), ProgramFor(options)) {}

MagazineRun::MagazineRun(const pc::MachineSettings& settings, Program program)
    : machine_(settings), scope_(machine_), program_(std::move(program)) {}

Outcome MagazineRun::Run(HostFrontend& frontend) {
  machine_.SetFrontend(&frontend);
  Outcome outcome;
  try {
    frontend.Start();
    RunProgram(program_, state_);
    // The programs always end through EndProgram; returning is a plain end.
    outcome.programEnded = true;
  } catch (const pc::ProgramStop& stop) {
    outcome.programEnded = true;
    outcome.exitCode = stop.exitCode;
  } catch (const pc::HostStop& stop) {
    outcome.exitCode = stop.exitCode;
    outcome.hostMessage = stop.message;
    outcome.printLastOutput = stop.printLastOutput;
  }
  frontend.Finish(outcome);
  machine_.SetFrontend(nullptr);
  // Exit code 1 is the data check's: an author who edited data/ is told to rebuild.
  if (outcome.programEnded && outcome.exitCode == 1 && program_.viewFiles.empty() &&
      outcome.hostMessage.empty())
    outcome.hostMessage = DataSumsHint(machine_.settings().dataDirectory);
  Report(machine_, outcome);
  return outcome;
}

}  // namespace host
