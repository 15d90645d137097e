// SPDX-License-Identifier: MIT
// The timed effects on the real clock, against their nominal durations: the fades (64 steps
// of their delay), the banner curtain (the program time the same curtain takes in virtual
// time) and the logo's ten-frame period (0 + 30 + ... + 150 + ... + 30 = 750 ms, plus one key
// poll a frame). Each reports `ratio` = wall time / nominal and fails beyond 3%.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "effects/curtain.h"
#include "effects/fades.h"
#include "effects/logo_animation.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace {

constexpr double kTolerance = 0.03;

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Program time catches up with the wall clock at the end of a delay, so a measurement that
// starts right after one starts in step.
void SyncWithWall() { DelayMs(1); }

void Report(benchmark::State& state, double wallSeconds, double nominalSeconds) {
  const double ratio = wallSeconds / nominalSeconds;
  state.counters["nominal_ms"] = nominalSeconds * 1000;
  state.counters["ratio"] = ratio;
  if (std::fabs(ratio - 1) > kTolerance) state.SkipWithError("more than 3% off nominal");
}

void Fade(benchmark::State& state, bool fadeIn) {
  const auto delay = static_cast<std::uint8_t>(state.range(0));
  pc::Machine machine(pc::MachineSettings{.clock = pc::ClockKind::Real});
  pc::MachineScope scope(machine);
  ProgramState program;
  SavePalette(program);
  double total = 0;
  for (auto _ : state) {
    SyncWithWall();
    const double start = WallSeconds();
    fadeIn ? FadeIn(program, delay) : FadeOut(program, delay);
    const double elapsed = WallSeconds() - start;
    state.SetIterationTime(elapsed);
    total += elapsed;
  }
  Report(state, total / static_cast<double>(state.iterations()), 64 * delay / 1000.0);
}

void BM_FadeOut(benchmark::State& state) { Fade(state, false); }
void BM_FadeIn(benchmark::State& state) { Fade(state, true); }

// Grids that differ from the screen everywhere, so every pass writes something new.
struct Grids {
  std::vector<std::uint16_t> characters = std::vector<std::uint16_t>(960, 0xB1);
  std::vector<std::uint16_t> attributes = std::vector<std::uint16_t>(960, 0x1E);
};

double VirtualCurtainSeconds(const Grids& grids) {
  pc::Machine machine;
  pc::MachineScope scope(machine);
  const std::int64_t start = machine.Now();
  RunCurtain(grids.characters.data(), grids.attributes.data());
  return static_cast<double>(machine.Now() - start) / 1e6;
}

void BM_Curtain(benchmark::State& state) {
  const Grids grids;
  const double nominal = VirtualCurtainSeconds(grids);
  pc::Machine machine(pc::MachineSettings{.clock = pc::ClockKind::Real});
  pc::MachineScope scope(machine);
  double total = 0;
  for (auto _ : state) {
    SyncWithWall();
    const double start = WallSeconds();
    RunCurtain(grids.characters.data(), grids.attributes.data());
    const double elapsed = WallSeconds() - start;
    state.SetIterationTime(elapsed);
    total += elapsed;
  }
  Report(state, total / static_cast<double>(state.iterations()), nominal);
}

// The animation runs until a key, so a front-end that presents nothing types one after a few
// periods and notes the wall time of every frame's key test.
class KeyTyper final : public pc::Frontend {
 public:
  KeyTyper(const pc::Clock& clock, int frames)
      : origin_(std::chrono::steady_clock::now() - std::chrono::microseconds(clock.Wall())),
        frames_(frames) {}
  void Turn(pc::Machine& machine, pc::PollKind kind) override {
    if (kind != pc::PollKind::KeyEmpty) return;
    keyTests.push_back(WallSeconds());
    if (static_cast<int>(keyTests.size()) == frames_) machine.QueueKey({' ', 0x39});
  }
  void SleepUntil(std::int64_t wallMicroseconds) override {
    std::this_thread::sleep_until(origin_ + std::chrono::microseconds(wallMicroseconds));
  }
  std::vector<double> keyTests;

 private:
  std::chrono::steady_clock::time_point origin_;
  int frames_;
};

void BM_LogoPeriod(benchmark::State& state) {
  constexpr int kPeriods = 2;
  const double nominal = 0.750 + 10 * pc::kKeyPollMicroseconds / 1e6;
  pc::Machine machine(pc::MachineSettings{.clock = pc::ClockKind::Real});
  pc::MachineScope scope(machine);
  double total = 0;
  for (auto _ : state) {
    KeyTyper typer(machine.clock(), 10 * kPeriods + 1);
    machine.SetFrontend(&typer);
    SyncWithWall();
    LogoAnimation();
    machine.SetFrontend(nullptr);
    const double elapsed = (typer.keyTests.back() - typer.keyTests.front()) / kPeriods;
    state.SetIterationTime(elapsed);
    total += elapsed;
  }
  Report(state, total / static_cast<double>(state.iterations()), nominal);
}

}  // namespace

BENCHMARK(BM_FadeOut)
    ->Arg(5)
    ->Arg(10)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeIn)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curtain)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoPeriod)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
