// SPDX-License-Identifier: MIT
// Program time. One clock, two implementations: virtual time, which advances only by what the
// program spends (deterministic, for tests and scripts), and real time, which keeps program
// time on the wall clock and sleeps instead of burning a core.
#pragma once

#include <cstdint>

namespace pc {

// Blocks until a wall-clock time (microseconds of the real clock) or earlier input. Front-ends
// implement it so that they keep taking input and presenting frames while the program waits.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void SleepUntil(std::int64_t wallMicroseconds) = 0;
  // Input has come that the program has not taken yet (a key in its buffer): the program
  // may then run further ahead of the wall clock to reach it (RealClock::kInputAhead).
  virtual bool InputWaiting() const { return false; }
};

enum class ClockKind { Virtual, Real };

class Clock {
 public:
  virtual ~Clock() = default;
  // Program time in microseconds since power-on.
  virtual std::int64_t Now() const = 0;
  // Wall time in the same scale: the real clock's, or program time when time is virtual.
  virtual std::int64_t Wall() const = 0;
  // The program used `microseconds` (a port read, a key poll): never a reason to stop early.
  virtual void Spend(std::int64_t microseconds) = 0;
  // The program waits until program time `target` (a delay).
  virtual void WaitUntil(std::int64_t target) = 0;
  // Seconds since midnight as the hundredths-of-a-second time of day, for seeding.
  virtual std::uint32_t TimeOfDayHundredths() const = 0;
  virtual ClockKind kind() const = 0;
  // Who waits for the wall clock when the program must wait for it (real time only).
  virtual void SetSleeper(Sleeper*) {}
  // Blocks the thread until wall time `wallMicroseconds` (returns at once in virtual time).
  virtual void SleepWall(std::int64_t wallMicroseconds) const = 0;
};

// Microseconds since the Unix epoch, for diagnostics that are compared with other processes'
// timestamps (never for program time).
std::int64_t EpochMicroseconds();

class VirtualClock final : public Clock {
 public:
  std::int64_t Now() const override { return now_; }
  std::int64_t Wall() const override { return now_; }
  void Spend(std::int64_t microseconds) override { now_ += microseconds; }
  void WaitUntil(std::int64_t target) override {
    if (target > now_) now_ = target;
  }
  std::uint32_t TimeOfDayHundredths() const override;
  ClockKind kind() const override { return ClockKind::Virtual; }
  void SleepWall(std::int64_t) const override {}

 private:
  std::int64_t now_ = 0;
};

// The wall clock is read through Wall() and slept on through SleepWall(), so that a test can
// put a clock of its own under the real clock's rules.
class RealClock : public Clock {
 public:
  // Program time may run ahead of the wall clock by at most this much before spending sleeps
  // (so a program that polls sleeps about 50 times a second; a front-end may hold it sooner,
  // at a poll point, to show a frame at its time), and falls behind it by at most kMaxBehind
  // before it is pulled forward. Spending looks at the wall clock only every kCheckEvery of
  // program time.
  static constexpr std::int64_t kMaxAhead = 20000;
  static constexpr std::int64_t kMaxBehind = 5000;
  static constexpr std::int64_t kCheckEvery = 1000;
  // While input waits, a sleep for running ahead ends at once and the program may run this
  // much further ahead (more than a display frame, so a program that waits for the retrace
  // before it looks at the keyboard reaches the key without waiting for the wall clock).
  static constexpr std::int64_t kInputAhead = 20000;

  RealClock();
  std::int64_t Now() const override { return now_; }
  std::int64_t Wall() const override;
  void Spend(std::int64_t microseconds) override;
  void WaitUntil(std::int64_t target) override;
  std::uint32_t TimeOfDayHundredths() const override;
  ClockKind kind() const override { return ClockKind::Real; }
  void SetSleeper(Sleeper* sleeper) override { sleeper_ = sleeper; }
  // What a sleeper without input does.
  void SleepWall(std::int64_t wallMicroseconds) const override;

 private:
  std::int64_t origin_ = 0;  // steady-clock microseconds at power-on
  std::int64_t now_ = 0;
  std::int64_t nextCheck_ = 0;  // program time of the next look at the wall clock
  Sleeper* sleeper_ = nullptr;

  void CatchUp(std::int64_t wall);
  void SleepUntilProgramTime(std::int64_t target);
  // Sleeps until the wall clock reaches program time, or until input waits and the program
  // is within its allowance for input.
  void SleepOffRunAhead();
};

}  // namespace pc
