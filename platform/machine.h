// SPDX-License-Identifier: MIT
// The emulated PC: the VGA adapter, the BIOS keyboard buffer, the interrupt flag, the clock,
// the console, heap and file state, and the link to the front-end. The platform procedures
// (video.h, console.h, files.h, memory.h, runtime.h) work on the current machine.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/console_state.h"
#include "platform/frontend.h"
#include "platform/heap.h"
#include "platform/keystroke.h"
#include "platform/vga.h"

namespace pc {

// What becomes of a key typed while the BIOS buffer has no room for it.
enum class FullBufferRule {
  Wait,  // it waits for room, however long: no key is lost (scripted keys)
  Drop,  // it is lost, as a PC's full keyboard buffer loses it (a person typing or pasting)
};

struct MachineSettings {
  std::string dataDirectory = ".";
  std::size_t heapBytes = 256 * 1024;
  ClockKind clock = ClockKind::Virtual;
  FullBufferRule fullBuffer = FullBufferRule::Wait;
};

// Costs in program time, the same under both clocks.
constexpr std::int64_t kPortReadMicroseconds = 1;
constexpr std::int64_t kKeyPollMicroseconds = 50;

class Machine {
 public:
  explicit Machine(const MachineSettings& settings = {});
  // On a clock of the caller's (a test's wall clock under the real clock's rules); the
  // settings' clock kind is the clock's own.
  Machine(const MachineSettings& settings, std::unique_ptr<Clock> clock);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // --- Front-end side ---
  void SetFrontend(Frontend* frontend);
  Frontend* frontend() const { return frontend_; }
  // A key typed on the user's side; it enters the BIOS buffer as it has room, while interrupts
  // are allowed. A Ctrl-Break press is a key like any other there, in its place. Under
  // FullBufferRule::Drop a key that finds the buffer's room taken by keys already on their way
  // is lost; a Ctrl-Break then waits all the same, unless one is waiting already.
  void QueueKey(const KeyStroke& key);
  std::size_t BufferedKeys() const { return biosKeys.size(); }
  // No key is on its way: none typed and waiting for room, none in the BIOS buffer.
  bool NoKeysWaiting() const { return typed_.empty() && biosKeys.empty(); }
  // How many codes the program has read (ReadKeyCode), so that a front-end can tell when the
  // picture a key changed is complete.
  std::uint64_t KeysRead() const { return keysRead_; }
  void CountKeyRead() { ++keysRead_; }
  Clock& clock() { return *clock_; }
  const Clock& clock() const { return *clock_; }
  std::int64_t Now() const { return clock_->Now(); }
  VgaAdapter& vga() { return vga_; }
  const VgaAdapter& vga() const { return vga_; }
  const MachineSettings& settings() const { return settings_; }

  // --- Platform side ---
  // Spends program time at a poll point and gives the front-end its turn.
  void Poll(std::int64_t microseconds, PollKind kind);
  // For a program that only waits (re-reads the status port, polls for a key that has not
  // come): makes up to `limit` polls of `microseconds` at once, as that many Poll calls would,
  // where their turns cannot matter: in virtual time those before the front-end's next
  // deadline (Frontend::IdleUntilDeadline), all of them with no front-end; in real time up to
  // the run-ahead that input may end at once (RealClock::kMaxAhead + kInputAhead), after
  // which the clock sleeps and the front-end takes its turns. Returns how many were made.
  std::int64_t SkipIdlePolls(std::int64_t microseconds, std::int64_t limit);
  // Waits until program time `target`, giving the front-end turns at its deadlines.
  void DelayUntil(std::int64_t target);
  void SetInterruptsEnabled(bool enabled);
  bool InterruptsEnabled() const { return interruptsEnabled_; }
  // Moves typed keys into the BIOS buffer (only while interrupts are allowed).
  void DeliverInput();
  // A Ctrl-Break press has been seen and not yet read: it is in the BIOS buffer, or typed and
  // waiting for room there while interrupts are allowed (the press itself needs no room).
  bool BreakWaiting() const;
  // Empties the BIOS buffer and drops the keys still on their way to it.
  void DiscardKeys();

  static constexpr std::size_t kBiosBufferSize = 15;
  std::deque<KeyStroke> biosKeys;  // the BIOS type-ahead buffer
  ConsoleState console;
  Heap heap;
  std::uint16_t ioResult = 0;  // pending I/O error of an unchecked file operation
  std::uint32_t randomSeed = 0;
  std::uint64_t beeps = 0;

 private:
  MachineSettings settings_;
  std::unique_ptr<Clock> clock_;
  VgaAdapter vga_;
  Frontend* frontend_ = nullptr;
  std::deque<KeyStroke> typed_;
  bool interruptsEnabled_ = true;
  std::uint64_t keysRead_ = 0;
};

// The machine the platform procedures work on. Exactly one is current at a time.
Machine& CurrentMachine();
class MachineScope {
 public:
  explicit MachineScope(Machine& machine);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Machine* previous_;
};

}  // namespace pc
