// SPDX-License-Identifier: MIT
// The headless front-end: runs the program in virtual time under a script, with no display.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "host/headless/recording.h"
#include "host/headless/script.h"
#include "host/program_runner.h"
#include "platform/machine.h"
#include "state/program_state.h"

namespace headless {

class HeadlessHost final : public host::HostFrontend {
 public:
  static constexpr std::int64_t kIdleLimitMicroseconds = 600'000'000;  // 600 s

  // `state` is the magazine's, for the dumps; `machine` the one it runs on. `name` names the
  // script in messages.
  HeadlessHost(ParsedScript script, std::string name, pc::Machine& machine,
               const ProgramState& state)
      : script_(std::move(script)), name_(std::move(name)), machine_(machine), state_(state) {}

  void Turn(pc::Machine& machine, pc::PollKind kind) override;
  std::int64_t NextDeadline() const override;
  // Turns act only on commands: one that waits acts at its deadline, or at a key poll.
  bool IdleUntilDeadline() const override { return true; }
  // After the program has ended: runs what is left of the script against the final state.
  // A dump or screenshot that cannot be written makes the exit code 2, with the reason.
  void Finish(host::Outcome& outcome) override;

  // Dumps stay in memory, by the path the script names, instead of going to files.
  void KeepDumpsInMemory() { dumpsInMemory_ = true; }
  const std::map<std::string, std::string>& keptDumps() const { return keptDumps_; }

 private:
  ParsedScript script_;
  std::string name_;
  pc::Machine& machine_;
  const ProgramState& state_;
  bool dumpsInMemory_ = false;
  std::map<std::string, std::string> keptDumps_;
  std::size_t next_ = 0;        // the command to run next
  bool started_ = false;        // the current wait or idle has begun
  std::int64_t startedAt_ = 0;  // program time when it began
  // While it waits: turns before this program time do nothing, except key polls for an idle.
  std::int64_t quietUntil_ = 0;
  bool idleWaiting_ = false;
  std::string failure_;
  Recording recording_;
  std::string recordingPath_;  // the file of the recording that runs

  // Runs commands until one has to wait for the program. Returns true at the end of script.
  bool RunReadyCommands(pc::Machine& machine, pc::PollKind kind, std::optional<int> exitCode);
  // A message about the script's command on `line`.
  std::string AtLine(int line, const std::string& what) const;
  // Stops a recording left running; false with failure_ set when it cannot be written.
  bool StopRecording(pc::Machine& machine);
  // Notes a command that failed; before the end it stops the run with exit code 2.
  void Fail(const Command& command, const std::string& why, bool ended);
  // The program time the current command waits for, 0 when it waits for none.
  std::int64_t CommandDeadline() const;
};

}  // namespace headless
