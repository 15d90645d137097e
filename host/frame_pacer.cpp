// SPDX-License-Identifier: MIT
#include "host/frame_pacer.h"

#include <algorithm>
#include <optional>

#include "platform/vga.h"

namespace host {

using pc::VideoTiming;

FramePacer::FramePacer(pc::Machine& machine, PacerIo& io) : machine_(machine), io_(io) {}

void FramePacer::SetRefresh(std::int64_t microseconds) {
  refresh_ = microseconds > VideoTiming::FrameStart(1) ? microseconds : 0;
}

std::int64_t FramePacer::DisplayTime() const {
  return VideoTiming::DisplayTime(machine_.Now(), Wall());
}

void FramePacer::Turn(pc::PollKind kind) {
  // A long file read spends no program time but must still see a stop.
  if (kind == pc::PollKind::FileRead) {
    TakeInput();
    return;
  }
  const std::int64_t now = machine_.Now();
  lastKind_ = kind;
  if (kind != pc::PollKind::KeyFound) PresentAfterKey(kind != pc::PollKind::PortRead);
  Notice();
  if (pending_ && Due() <= now) HoldProgram(kind);
  lastTurn_ = now;
  // While the program runs ahead of the wall clock its sleeps take the input.
  if (now < nextInput_) return;
  nextInput_ = now + kInputEvery;
  const std::int64_t wall = Wall();
  if (wall < nextInputWall_) return;
  nextInputWall_ = wall + kInputEvery;
  TakeInput();
}

void FramePacer::SleepUntil(std::int64_t wallMicroseconds) {
  PresentAfterKey(true);
  keyArrived_ = false;
  for (;;) {
    TakeInput();
    // A key ends any sleep: the clock decides whether the program runs on to take it.
    if (keyArrived_) return;
    // A program waiting for a key has nothing to do until one comes: it may sleep past its
    // time (the clock catches up when it resumes).
    const bool waitingForKey = lastKind_ == pc::PollKind::KeyWait && machine_.NoKeysWaiting();
    if (!waitingForKey && Wall() >= wallMicroseconds) return;
    std::int64_t wake = std::min({NextPresent(), typematic_.NextRepeat(), io_.InputDeadline()});
    if (!waitingForKey) wake = std::min(wake, wallMicroseconds);
    Wait(wake);
  }
}

void FramePacer::PresentNow() {
  Notice();
  PresentAt(DisplayTime());
}

void FramePacer::Rest() {
  resting_ = true;
  TakeInput();
  Wait(std::min({NextPresent(), typematic_.NextRepeat(), io_.InputDeadline()}));
}

void FramePacer::Type(const pc::KeyStroke& stroke) {
  machine_.QueueKey(stroke);
  keyArrived_ = true;
}

void FramePacer::PressKey(keys::PhysicalKey key, const pc::KeyStroke& stroke) {
  Type(stroke);
  typematic_.Press(key, stroke, Wall());
}

void FramePacer::TakeInput() {
  io_.TakeInput();
  // A repeat waits for the program to take the previous key, so letting go of a key never
  // leaves a backlog of repeats behind.
  const std::optional<pc::KeyStroke> stroke = typematic_.Take(Wall());
  if (stroke && machine_.NoKeysWaiting()) Type(*stroke);
  PresentIfDue();
}

void FramePacer::Notice() {
  if (pending_ || !io_.Behind()) return;
  pending_ = true;
  drawnAt_ = lastTurn_;
}

std::int64_t FramePacer::Due() const {
  return std::max({drawnAt_, VideoTiming::FrameStart(shownFrame_ + 1), readyAt_});
}

std::int64_t FramePacer::NextPresent() const {
  // A picture being drawn goes out first; until then the blink phases wait for it.
  if (pending_) return Due();
  const std::int64_t own = io_.NextOwnChange(lookedFrame_);
  return own == kNever ? kNever : std::max(VideoTiming::FrameStart(own), readyAt_);
}

void FramePacer::PresentIfDue() {
  Notice();
  const std::int64_t next = NextPresent();
  if (next == kNever || Wall() < next) return;
  // A picture drawn in a frame that has shown one is complete only when the program has
  // left that frame (a program behind the wall clock may still be drawing in it), or has
  // stopped drawing: it waits for a key, or has ended.
  const bool idle = resting_ || (lastKind_ == pc::PollKind::KeyWait && machine_.NoKeysWaiting());
  if (pending_ && machine_.Now() < next && !idle) return;
  PresentAt(next);
}

void FramePacer::HoldProgram(pc::PollKind kind) {
  const std::int64_t due = Due();
  // A key in the program's hands or on its way ends the hold: the picture goes out now.
  while (kind != pc::PollKind::KeyFound && machine_.NoKeysWaiting() && Wall() < due) {
    Wait(due);
    io_.TakeInput();
  }
  PresentAt(due);
}

void FramePacer::PresentAfterKey(bool programWaits) {
  if (!afterKey_.Look(machine_.KeysRead(), programWaits, VideoTiming::FrameAt(machine_.Now())))
    return;
  if (io_.Behind() && PresentAt(DisplayTime())) afterKey_.Shown(shownFrame_);
}

bool FramePacer::PresentAt(std::int64_t time) {
  pending_ = false;
  lookedFrame_ = VideoTiming::FrameAt(time);
  // A look that found nothing changed leaves the frame open: what the program draws next in
  // it is shown at its time, not a frame later.
  if (!io_.Present(time)) return false;
  shownFrame_ = lookedFrame_;
  // Less a sixteenth: the output shows a picture handed over a little early at its refresh.
  readyAt_ = Wall() + refresh_ - refresh_ / 16;
  ++presents_;
  return true;
}

void FramePacer::Wait(std::int64_t until) {
  io_.WaitForInput(until);
  ++wakeUps_;
}

}  // namespace host
