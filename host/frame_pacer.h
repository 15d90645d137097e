// SPDX-License-Identifier: MIT
// When the interactive front-ends (the window, the terminal, the web page) present a picture,
// take input and sleep. The program draws on the emulated adapter at its own pace, which on
// the real clock runs up to RealClock::kMaxAhead ahead of the wall clock; the pacer shows
// what it drew at the time it belongs to:
//
// - Each emulated display frame shows one picture. A change in a frame that has shown none
//   yet is presented when the wall clock reaches the time it was drawn; a change in a frame
//   that has shown one, at the start of the next frame. So the last picture of every frame
//   in which the picture changed is presented, in order, at its own time.
// - Once the program reaches the time its picture is due and the picture is not out yet, it
//   is held at its poll point until the wall clock catches up and the picture is presented:
//   running ahead never carries it past a frame that has not been shown. A key waiting for
//   the program ends the hold at once.
// - An output that refreshes more slowly than the emulated display takes at most one picture
//   per refresh; what comes sooner waits, merged with what follows, and never holds the
//   program up.
// - A picture that a key changed is presented as soon as it is complete (after_key.h).
// - A sleep wakes for input, the next picture due, a blink phase, a held key's repeat
//   (keys/typematic.h) and the front-end's own deadline, so a still screen sleeps until a
//   key comes.
//
// The front-end keeps what is its own: how input comes in and how pictures go out (PacerIo).
#pragma once

#include <cstdint>
#include <limits>

#include "host/after_key.h"
#include "host/keys/typematic.h"
#include "platform/frontend.h"
#include "platform/machine.h"

namespace host {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// What the pacer asks of a front-end. Times are microseconds of the machine's clock.
class PacerIo {
 public:
  virtual ~PacerIo() = default;
  // Takes the input that has come, giving keys to the pacer (FramePacer::Type, PressKey,
  // ReleaseKey); may end the run by throwing pc::HostStop.
  virtual void TakeInput() = 0;
  // Blocks until input may have come or wall time `until` (kNever: no limit).
  virtual void WaitForInput(std::int64_t until) = 0;
  // A wall time at which input wants a look even if nothing more comes (kNever: none).
  virtual std::int64_t InputDeadline() const { return kNever; }
  // The adapter's picture may differ from the one last presented.
  virtual bool Behind() const = 0;
  // The first emulated frame after `frame` in which the presented picture changes by itself
  // (a cursor or text blink); kNever for a picture that keeps still.
  virtual std::int64_t NextOwnChange(std::int64_t frame) const = 0;
  // Brings the output to the adapter's picture, with the blink phases of program time `time`;
  // false when nothing had changed.
  virtual bool Present(std::int64_t time) = 0;
};

class FramePacer {
 public:
  // Input is taken at most this often while the program runs (program and wall time).
  static constexpr std::int64_t kInputEvery = 1000;

  FramePacer(pc::Machine& machine, PacerIo& io);

  // The output's refresh period, 0 when it is not known. Only one longer than an emulated
  // frame (a display slower than 70 Hz) limits the pictures.
  void SetRefresh(std::int64_t microseconds);

  // --- For the machine: the front-end's pc::Frontend calls ---
  void Turn(pc::PollKind kind);
  void SleepUntil(std::int64_t wallMicroseconds);
  bool InputWaiting() const { return !machine_.NoKeysWaiting(); }

  // --- For the front-end ---
  // Presents the picture now: the first frame, before the program runs.
  void PresentNow();
  // While no program runs (it has ended, its picture stays): takes input, presents what fell
  // due, and sleeps until input or the next picture.
  void Rest();
  // Keys from the front-end's input: a stroke for the program; a key pressed, whose stroke
  // repeats while it is held; a key let go, and all of them (the focus was lost).
  void Type(const pc::KeyStroke& stroke);
  void PressKey(keys::PhysicalKey key, const pc::KeyStroke& stroke);
  void ReleaseKey(keys::PhysicalKey key) { typematic_.Release(key); }
  void ReleaseKeys() { typematic_.ReleaseAll(); }
  // The program time whose picture the output shows now (VideoTiming::DisplayTime).
  std::int64_t DisplayTime() const;

  // Pictures presented and sleeps woken from, so far.
  long presents() const { return presents_; }
  long wakeUps() const { return wakeUps_; }

 private:
  pc::Machine& machine_;
  PacerIo& io_;
  std::int64_t refresh_ = 0;
  std::int64_t shownFrame_ = -1;   // the emulated frame of the picture last presented
  std::int64_t lookedFrame_ = -1;  // and of the last look at the output, presenting or not
  std::int64_t readyAt_ = 0;       // wall time from which the output takes a picture again
  bool pending_ = false;           // the adapter was seen to differ from the output
  std::int64_t drawnAt_ = 0;       // the program time it was drawn at (a turn's)
  std::int64_t lastTurn_ = 0;      // program time of the last turn: what the program draws
                                   // until the next one, it draws then
  pc::PollKind lastKind_ = pc::PollKind::Delay;
  std::int64_t nextInput_ = 0, nextInputWall_ = 0;
  bool keyArrived_ = false;  // a key came during the current sleep
  bool resting_ = false;     // no program runs: what is on the adapter is complete
  AfterKey afterKey_;
  keys::Typematic typematic_;
  long presents_ = 0, wakeUps_ = 0;

  std::int64_t Wall() const { return machine_.clock().Wall(); }
  // Takes input, repeats a held key, presents a picture that fell due.
  void TakeInput();
  // Notes a change the output has not shown, with the time it was drawn at.
  void Notice();
  // When the picture noticed falls due (program and wall time alike), the output's refresh
  // allowing.
  std::int64_t Due() const;
  // When the output next needs a present: the picture noticed, or a blink phase; kNever.
  std::int64_t NextPresent() const;
  void PresentIfDue();
  // The program has reached its picture's due time: waits for the wall clock to reach it
  // (or a key), then presents.
  void HoldProgram(pc::PollKind kind);
  void PresentAfterKey(bool programWaits);
  bool PresentAt(std::int64_t time);
  void Wait(std::int64_t until);
};

}  // namespace host
