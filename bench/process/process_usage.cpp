// SPDX-License-Identifier: MIT
#include "bench/process/process_usage.h"

#include <dirent.h>

#include <fstream>
#include <string>

namespace bench {

namespace {

// The sum of /proc/PID/task/TID/schedstat's first field (nanoseconds on a CPU).
double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  double total = 0;
  while (const dirent* entry = readdir(dir)) {
    // Skips the "." and ".." entries, which are not threads.
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    double nanoseconds = 0;
    // A thread that ends after being listed leaves nothing to read and adds nothing to the sum.
    if (schedstat >> nanoseconds) total += nanoseconds / 1e9;
  }
  closedir(dir);
  return total;
}

}  // namespace

ProcessUsage MeasureProcess(pid_t pid) {
  ProcessUsage u;
  u.cpuSeconds = CpuSeconds(pid);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the blanks after the colon and stops at the unit, so "VmRSS:   5120 kB" gives
    // 5120.
    auto value = [&] { return std::stol(line.substr(line.find(':') + 1)); };
    // The match is tied to the start of the line; otherwise "nonvoluntary_ctxt_switches:" would
    // match too.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeUps = value();
    if (line.rfind("VmRSS:", 0) == 0) u.residentKb = value();
    if (line.rfind("VmHWM:", 0) == 0) u.peakKb = value();
  }
  return u;
}

}  // namespace bench
