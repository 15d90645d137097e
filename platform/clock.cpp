// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace pc {

namespace {

// Keeps program time in microseconds against a steady wall clock that starts at zero when
// RealClock is constructed. Spend adds to program time and compares the two from time to time,
// while WaitUntil moves program time to a target and sleeps until the wall clock gets there. Both
// pull program time forward when it lags too far, and both sleep through the Sleeper if one is
// set, otherwise by blocking the thread.
std::int64_t SteadyMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t EpochMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint32_t VirtualClock::TimeOfDayHundredths() const {
  // Virtual days start at midnight.
  return static_cast<std::uint32_t>((now_ / 10000) % (24 * 3600 * 100));
}

RealClock::RealClock() : origin_(SteadyMicroseconds()) {}

std::int64_t RealClock::Wall() const { return SteadyMicroseconds() - origin_; }

void RealClock::CatchUp(std::int64_t wall) {
  // At wall time 100000 a program time of 60000 is lifted to 95000, so a long stall is not
  // followed by a long rush to make it up.
  if (now_ < wall - kMaxBehind) now_ = wall - kMaxBehind;
}

void RealClock::SleepWall(std::int64_t wallMicroseconds) const {
  std::this_thread::sleep_until(
      std::chrono::steady_clock::time_point(std::chrono::microseconds(wallMicroseconds + origin_)));
}

void RealClock::SleepUntilProgramTime(std::int64_t target) {
  // A sleeper may return early for input, so the wall clock is read again until the target is
  // reached.
  while (Wall() < target) {
    if (sleeper_ != nullptr) {
      sleeper_->SleepUntil(target);
    } else {
      SleepWall(target);
    }
  }
}

void RealClock::SleepOffRunAhead() {
  for (;;) {
    const std::int64_t wall = Wall();
    if (wall >= now_) return;
    const bool input = sleeper_ != nullptr && sleeper_->InputWaiting();
    // With now_ at 50000, waiting input lets the program go on from wall time 10000; without input
    // it sleeps until 50000.
    const std::int64_t inputAllowed = now_ - (kMaxAhead + kInputAhead);
    if (input && wall >= inputAllowed) return;
    const std::int64_t until = input ? inputAllowed : now_;
    if (sleeper_ != nullptr) {
      sleeper_->SleepUntil(until);
    } else {
      SleepWall(until);
    }
  }
}

void RealClock::Spend(std::int64_t microseconds) {
  now_ += microseconds;
  if (now_ < nextCheck_) return;
  const std::int64_t wall = Wall();
  CatchUp(wall);
  if (now_ - wall > kMaxAhead) SleepOffRunAhead();
  nextCheck_ = now_ + kCheckEvery;
}

void RealClock::WaitUntil(std::int64_t target) {
  CatchUp(Wall());
  if (target > now_) now_ = target;
  SleepUntilProgramTime(now_);
  nextCheck_ = now_ + kCheckEvery;
}

std::uint32_t RealClock::TimeOfDayHundredths() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const auto sub = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() %
                   1000;
  return static_cast<std::uint32_t>(
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + sub / 10);
}

}  // namespace pc
