// The headless front-end: runs the program in virtual time under a script, with no display.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "host/headless/script.h"
#include "platform/frontend.h"

namespace headless {

class HeadlessHost final : public pc::Frontend {
 public:
  static constexpr std::int64_t kIdleLimitMicroseconds = 600'000'000;  // 600 s

  explicit HeadlessHost(ParsedScript script) : script_(std::move(script)) {}

  void Turn(pc::Machine& machine, pc::PollKind kind) override;
  std::int64_t NextDeadline() const override;

  // After the program has ended: runs what is left of the script against the final state.
  // Returns false if a command failed (a file could not be written).
  bool Finish(pc::Machine& machine, int exitCode);

  // What went wrong when a dump or screenshot could not be written (the run exits with 2).
  const std::string& failure() const { return failure_; }

 private:
  ParsedScript script_;
  std::size_t next_ = 0;        // the command to run next
  bool started_ = false;        // the current wait or idle has begun
  std::int64_t startedAt_ = 0;  // program time when it began
  std::string failure_;

  // Runs commands until one has to wait for the program. Returns true at the end of script.
  bool RunReadyCommands(pc::Machine& machine, pc::PollKind kind, std::optional<int> exitCode);
  bool Write(const std::string& path, const std::string& bytes);
};

}  // namespace headless
