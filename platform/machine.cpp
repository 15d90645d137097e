// SPDX-License-Identifier: MIT
#include "platform/machine.h"

#include <algorithm>
#include <utility>

#include "platform/rom_font.h"

namespace pc {

namespace {
// Ties keyboard, clock, screen and front-end together in a machine that MachineScope makes
// current. Keys go from QueueKey into typed_, and DeliverInput moves them on to biosKeys while
// interrupts are allowed and there is room. Poll and DelayUntil let program time pass, give the
// front-end its turn and deliver last, so that a key queued during that turn can be read as soon
// as the call returns.
Machine* current = nullptr;

// The screen a command shell leaves behind when it starts the program.
void DrawShellScreen(VgaAdapter& vga, ConsoleState& console) {
  const char* lines[] = {"", "C:\\>cd \\KORVAN", "", "C:\\KORVAN>korvan"};
  int row = 0;
  for (const char* line : lines) {
    for (int column = 0; line[column] != '\0'; ++column)
      vga.SetCell(row * 80 + column, static_cast<std::uint8_t>(line[column]), 0x07);
    ++row;
  }
  // The console counts from 1 and cells from 0: four lines leave row at 4, so the cursor stands in
  // row 5, column 1, which is cell 320.
  console.column = 1;
  console.row = row + 1;
  vga.SetCursorCell((console.row - 1) * 80 + console.column - 1);
}
}  // namespace

void Frontend::SleepUntil(std::int64_t wallMicroseconds) {
  CurrentMachine().clock().SleepWall(wallMicroseconds);
}

Machine::Machine(const MachineSettings& settings)
    : Machine(settings, settings.clock == ClockKind::Virtual
                            ? std::unique_ptr<Clock>(std::make_unique<VirtualClock>())
                            : std::make_unique<RealClock>()) {}

Machine::Machine(const MachineSettings& settings, std::unique_ptr<Clock> clock)
    : heap(settings.heapBytes), settings_(settings), clock_(std::move(clock)) {
  settings_.clock = clock_->kind();
  for (int cell = 0; cell < 2000; ++cell) vga_.SetCell(cell, ' ', 0x07);
  for (int code = 0; code < 256; ++code)
    vga_.SetGlyphRows(code, &RomFont[static_cast<std::size_t>(code) * 16]);
  DrawShellScreen(vga_, console);
}

Machine::~Machine() {
  if (current == this) current = nullptr;
}

void Machine::SetFrontend(Frontend* frontend) {
  frontend_ = frontend;
  clock_->SetSleeper(frontend);
}

void Machine::QueueKey(const KeyStroke& key) {
  if (settings_.fullBuffer == FullBufferRule::Drop) {
    // Keys in typed_ count too: with interrupts off they pile up there, so 15 of them fill the
    // buffer even while biosKeys is empty.
    const bool full = typed_.size() + biosKeys.size() >= kBiosBufferSize;
    const bool breakWaiting =
        std::any_of(typed_.begin(), typed_.end(), [](const KeyStroke& k) { return k.ctrlBreak; });
    if (full && (!key.ctrlBreak || breakWaiting)) return;
  }
  typed_.push_back(key);
}

void Machine::DeliverInput() {
  if (!interruptsEnabled_) return;
  while (!typed_.empty() && biosKeys.size() < kBiosBufferSize) {
    biosKeys.push_back(typed_.front());
    typed_.pop_front();
  }
}

bool Machine::BreakWaiting() const {
  const auto isBreak = [](const KeyStroke& key) { return key.ctrlBreak; };
  return std::any_of(biosKeys.begin(), biosKeys.end(), isBreak) ||
         (interruptsEnabled_ && std::any_of(typed_.begin(), typed_.end(), isBreak));
}

void Machine::DiscardKeys() {
  biosKeys.clear();
  typed_.clear();
}

void Machine::Poll(std::int64_t microseconds, PollKind kind) {
  clock_->Spend(microseconds);
  if (frontend_ != nullptr) frontend_->Turn(*this, kind);
  DeliverInput();
}

std::int64_t Machine::SkipIdlePolls(std::int64_t microseconds, std::int64_t limit) {
  if (limit <= 0 || microseconds <= 0) return 0;
  const std::int64_t now = clock_->Now();
  std::int64_t horizon = Frontend::kNoDeadline;  // polls before it are idle
  if (clock_->kind() == ClockKind::Real) {
    // As far as a key that comes meanwhile can still be taken at once: the clock then
    // sleeps off the lead, and a key ends that sleep.
    horizon = clock_->Wall() + RealClock::kMaxAhead + RealClock::kInputAhead;
  } else if (frontend_ != nullptr) {
    if (!frontend_->IdleUntilDeadline()) return 0;
    horizon = frontend_->NextDeadline();
  }
  // Poll i (from 1) comes at now + i x microseconds.
  if (horizon <= now + microseconds) return 0;
  // The 1 taken off leaves out a poll that lands exactly on the horizon. With now 1000, steps of
  // 50 and horizon 1200, 199 / 50 gives 3 polls, at 1050, 1100 and 1150; the one at 1200 is left
  // to Poll, which gives the front-end its turn.
  const std::int64_t polls = std::min(limit, (horizon - now - 1) / microseconds);
  clock_->Spend(polls * microseconds);
  DeliverInput();
  return polls;
}

void Machine::DelayUntil(std::int64_t target) {
  if (clock_->kind() == ClockKind::Virtual && frontend_ != nullptr) {
    for (;;) {
      // Asked anew in each round, since a turn may move the deadline. One at or past the target
      // needs no turn of its own, as the delay ends with one.
      const std::int64_t deadline = frontend_->NextDeadline();
      if (deadline >= target) break;
      clock_->WaitUntil(deadline);
      frontend_->Turn(*this, PollKind::Delay);
      if (frontend_->NextDeadline() <= clock_->Now()) break;  // a front-end that keeps asking
    }
  }
  clock_->WaitUntil(target);
  if (frontend_ != nullptr) frontend_->Turn(*this, PollKind::Delay);
  DeliverInput();
}

void Machine::SetInterruptsEnabled(bool enabled) {
  interruptsEnabled_ = enabled;
  // Keys held back while interrupts were off enter the buffer now, not at the next poll.
  if (enabled) DeliverInput();
}

// Call this only while a machine is current, as outside any MachineScope the pointer is null.
Machine& CurrentMachine() { return *current; }

// Scopes nest, each putting back the machine it found, so they must end in the reverse order of
// their creation.
MachineScope::MachineScope(Machine& machine) : previous_(current) { current = &machine; }
MachineScope::~MachineScope() { current = previous_; }

}  // namespace pc
