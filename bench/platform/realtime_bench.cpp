// SPDX-License-Identifier: MIT
// Real-time pacing of the platform: consecutive delays keep to their schedule, and unpaced
// loops run at the cost of a keyboard poll, while the process sleeps instead of spinning.
#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/console.h"
#include "platform/machine.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Body>
void RunRealTime(benchmark::State& state, double nominalSeconds, Body body) {
  pc::MachineSettings settings;
  settings.clock = pc::ClockKind::Real;
  for (auto _ : state) {
    pc::Machine machine(settings);
    pc::MachineScope scope(machine);
    const double cpu0 = ProcessCpuSeconds();
    const std::int64_t wall0 = machine.clock().Wall();
    body();
    const double wall = static_cast<double>(machine.clock().Wall() - wall0) * 1e-6;
    state.counters["wall_s"] = wall;
    state.counters["ratio_to_nominal"] = wall / nominalSeconds;
    state.counters["cpu_share"] = (ProcessCpuSeconds() - cpu0) / wall;
  }
}

// 960 delays of 1 ms, as the banner curtain makes them: 0.96 s.
void BM_ConsecutiveDelays(benchmark::State& state) {
  RunRealTime(state, 0.96, [] {
    for (int i = 0; i < 960; ++i) DelayMs(1);
  });
}
BENCHMARK(BM_ConsecutiveDelays)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// One full swing of the menus' pulse: 40284 key polls of 50 us, about 2.01 s.
void BM_PulseSwingOfKeyPolls(benchmark::State& state) {
  RunRealTime(state, 40284 * 50e-6, [] {
    for (int i = 0; i < 40284; ++i) benchmark::DoNotOptimize(KeyAvailable());
  });
}
BENCHMARK(BM_PulseSwingOfKeyPolls)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
