// SPDX-License-Identifier: MIT
// What a running process costs, read from /proc, for the timed benchmarks: CPU time of all
// its threads (exact, from the scheduler's nanoseconds rather than 10 ms clock ticks),
// wake-ups, and memory.
#pragma once

#include <sys/types.h>

namespace bench {

struct ProcessUsage {
  double cpuSeconds = 0;
  long wakeUps = 0;  // voluntary context switches of its main thread
  long residentKb = 0, peakKb = 0;
};

// The process's usage so far; zeros for a process that has gone.
ProcessUsage MeasureProcess(pid_t pid);

}  // namespace bench
