// SPDX-License-Identifier: MIT
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/headless/dump.h"
#include "platform/machine.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/runtime.h"
#include "render/frame_renderer.h"

namespace headless {

namespace {
constexpr int kExitScriptOver = 125;
constexpr int kExitIdleTimeout = 124;
constexpr int kExitCommandFailed = 2;

std::string CannotWrite(const std::string& path, const std::string& why) {
  return "cannot write " + Printable(path) + ": " + why;
}
}  // namespace

std::string HeadlessHost::AtLine(int line, const std::string& what) const {
  return name_ + ": line " + std::to_string(line) + ": " + what;
}

// Before the end the throw leaves RunReadyCommands, so the return after a call here is reached
// only once the program has ended; failure_ then waits for Finish to turn it into the exit code.
void HeadlessHost::Fail(const Command& command, const std::string& why, bool ended) {
  failure_ = AtLine(command.line, why);
  if (!ended) throw pc::HostStop{kExitCommandFailed, failure_};
}

// next_ moves on only after a command is done. One that must wait returns false with started_ and
// startedAt_ kept, and a later turn tries it again against the same start. With exitCode set
// nothing waits, so the loop runs to the end of the script or to the first failure.
bool HeadlessHost::RunReadyCommands(pc::Machine& machine, pc::PollKind kind,
                                    std::optional<int> exitCode) {
  const bool ended = exitCode.has_value();
  while (next_ < script_.commands.size()) {
    const Command& command = script_.commands[next_];
    if (!started_) {
      started_ = true;
      // Counted from the turn that reached the command: a wait of 100 ms reached at 250000 ends at
      // 350000.
      startedAt_ = machine.Now();
    }
    if (const auto* wait = std::get_if<WaitCommand>(&command.action)) {
      if (!ended && machine.Now() < startedAt_ + wait->milliseconds * 1000) {
        quietUntil_ = startedAt_ + wait->milliseconds * 1000;
        idleWaiting_ = false;
        return false;
      }
    } else if (std::holds_alternative<IdleCommand>(command.action)) {
      // Keys queued by an earlier command in this same turn still count, so an idle after them
      // lasts until the program has taken them all.
      const bool waiting = kind == pc::PollKind::KeyEmpty || kind == pc::PollKind::KeyWait;
      if (!ended && !(waiting && machine.NoKeysWaiting())) {
        if (machine.Now() - startedAt_ >= kIdleLimitMicroseconds)
          throw pc::HostStop{
              kExitIdleTimeout,
              AtLine(command.line, "idle: the program did not wait for a key within 600 s")};
        quietUntil_ = startedAt_ + kIdleLimitMicroseconds;
        idleWaiting_ = true;
        return false;
      }
    } else if (const auto* keys = std::get_if<KeysCommand>(&command.action)) {
      // After the end no program is left to read keys, so they are dropped.
      if (!ended)
        for (const pc::KeyStroke& key : keys->keys) machine.QueueKey(key);
    } else if (const auto* dump = std::get_if<DumpCommand>(&command.action)) {
      if (dumpsInMemory_) {
        // A path dumped twice keeps the later dump.
        keptDumps_[dump->path] = DumpJson(machine, state_, exitCode);
      } else if (std::string why;
                 !files::WriteFile(dump->path, DumpJson(machine, state_, exitCode), why)) {
        Fail(command, CannotWrite(dump->path, why), ended);
        return true;
      }
    } else if (const auto* shot = std::get_if<ScreenshotCommand>(&command.action)) {
      std::vector<std::uint32_t> pixels(render::kFramePixels);
      render::RenderFrame(machine.vga(), machine.Now(), pixels.data());
      if (std::string why;
          !render::WritePng(shot->path, pixels.data(), render::ScreenOf(machine.vga()).width(),
                            render::kFrameHeight, false, why)) {
        Fail(command, CannotWrite(shot->path, why), ended);
        return true;
      }
    } else if (const auto* record = std::get_if<RecordCommand>(&command.action)) {
      if (!recording_.Start(record->path, machine.vga(), machine.Now())) {
        Fail(command, CannotWrite(record->path, recording_.error()), ended);
        return true;
      }
      // Kept for the message when a later stop fails.
      recordingPath_ = record->path;
    } else if (std::holds_alternative<StopCommand>(command.action)) {
      if (!recording_.Stop(machine.vga(), machine.Now())) {
        Fail(command, CannotWrite(recordingPath_, recording_.error()), ended);
        return true;
      }
    }
    ++next_;
    started_ = false;
  }
  return true;
}

void HeadlessHost::Turn(pc::Machine& machine, pc::PollKind kind) {
  // Scripts run at the program's poll points only: a file read spends no virtual time.
  if (kind == pc::PollKind::FileRead) return;
  // Comes ahead of the quiet return below: looks due must be taken before the program draws on,
  // because Look treats the adapter's present state as that of each look since the last turn.
  recording_.Look(machine.vga(), machine.Now());
  // Until the running wait or idle can end, turns have nothing to do (an idle ends only at a
  // key poll).
  if (started_ && machine.Now() < quietUntil_) {
    const bool keyPoll = kind == pc::PollKind::KeyEmpty || kind == pc::PollKind::KeyWait;
    if (!idleWaiting_ || !keyPoll) return;
  }
  // True here means the script is over, since a failed command has thrown; an empty script thus
  // ends the run at the first turn that is no file read.
  if (RunReadyCommands(machine, kind, std::nullopt)) {
    // A recording the script leaves open ends with it.
    if (!StopRecording(machine)) throw pc::HostStop{kExitCommandFailed, failure_};
    throw pc::HostStop{kExitScriptOver, "the script ended while the program was still running"};
  }
}

// With no recording open there is nothing to do, which counts as success. An earlier failure keeps
// its message.
bool HeadlessHost::StopRecording(pc::Machine& machine) {
  if (!recording_.active() || recording_.Stop(machine.vga(), machine.Now())) return true;
  if (failure_.empty()) failure_ = name_ + ": " + CannotWrite(recordingPath_, recording_.error());
  return false;
}

std::int64_t HeadlessHost::NextDeadline() const {
  const std::int64_t deadline = CommandDeadline();
  if (!recording_.active()) return deadline;
  // Zero stands for no deadline, so a plain minimum would let it win: 0 with a look at 40000 has
  // to give 40000.
  return deadline == 0 ? recording_.NextLook() : std::min(deadline, recording_.NextLook());
}

std::int64_t HeadlessHost::CommandDeadline() const {
  // A command has no deadline until a turn has started it.
  if (next_ >= script_.commands.size() || !started_) return 0;
  const Command& command = script_.commands[next_];
  if (const auto* wait = std::get_if<WaitCommand>(&command.action))
    return startedAt_ + wait->milliseconds * 1000;
  if (std::holds_alternative<IdleCommand>(command.action))
    return startedAt_ + kIdleLimitMicroseconds;
  return 0;
}

void HeadlessHost::Finish(host::Outcome& outcome) {
  // A run the host stopped (a script over, an idle timed out) has nothing left to run.
  if (!outcome.programEnded) return;
  started_ = false;
  // The looks up to the end; the commands left then see the final picture.
  recording_.Look(machine_.vga(), machine_.Now());
  // The dumps run here still show the program's own exit code; a failure replaces it only
  // afterwards.
  RunReadyCommands(machine_, pc::PollKind::KeyWait, outcome.exitCode);
  StopRecording(machine_);
  if (!failure_.empty()) {
    outcome.exitCode = kExitCommandFailed;
    outcome.hostMessage = failure_;
  }
}

}  // namespace headless
