// SPDX-License-Identifier: MIT
// What the emulated PC asks of a front-end (the headless host, the window, the terminal).
// The program runs on the main thread; every poll point of the platform (a key poll, a port
// read, the end of a delay, a long file read) gives the front-end a turn to take input and
// present a frame.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/clock.h"

namespace pc {

class Machine;

enum class PollKind {
  KeyFound,  // a key poll that found a key
  KeyEmpty,  // KeyAvailable answered false
  KeyWait,   // ReadKeyCode found nothing and waits
  PortRead,  // an I/O port read
  Delay,     // a delay ended or reached a front-end deadline
  FileRead,  // a long file read passed another kFileTurnBytes; no program time passed
};

// How many bytes a file read takes between the front-end's turns, so that a huge data file
// never keeps the front-end from seeing a stop or a closed window.
constexpr std::uint64_t kFileTurnBytes = 1 << 20;

class Frontend : public Sleeper {
 public:
  static constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

  // A poll point. May queue keys (Machine::QueueKey), present a frame, or end the run by
  // throwing HostStop.
  virtual void Turn(Machine& machine, PollKind kind) = 0;
  // Virtual time only: program time at which the front-end wants a turn even while the
  // program sits in a delay.
  virtual std::int64_t NextDeadline() const { return kNoDeadline; }
  // Virtual time only: true when turns before NextDeadline() do nothing while the program
  // only waits (re-reads the status port for the retrace, polls for a key that is not
  // there), so that the platform may leave them out and move program time on in one step.
  // The default keeps every turn.
  virtual bool IdleUntilDeadline() const { return false; }
  // Real time only: wait for the wall clock (see Sleeper); the default just sleeps.
  void SleepUntil(std::int64_t wallMicroseconds) override;
};

}  // namespace pc
