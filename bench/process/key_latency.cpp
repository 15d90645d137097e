// SPDX-License-Identifier: MIT
#include "bench/process/key_latency.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace bench {

// Keeps key times in milliseconds and counts keys that brought no picture apart, so they do not
// distort the median or worst time. PrintLatencies sorts its own copy, which leaves the caller's
// samples in measured order.
void KeyLatencies::Add(std::optional<double> seconds) {
  if (seconds) {
    milliseconds.push_back(*seconds * 1000);
  } else {
    ++missed;
  }
}

void PrintLatencies(const char* screen, KeyLatencies latencies) {
  std::vector<double>& samples = latencies.milliseconds;
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) {
    std::printf("%-30s no picture within a second (%d keys)\n", screen, latencies.missed);
    return;
  }
  const std::string missed =
      latencies.missed > 0 ? ", " + std::to_string(latencies.missed) + " without a picture" : "";
  // An even count takes the upper middle sample: index 2 of 4.
  std::printf("%-30s median %5.1f ms, worst %5.1f ms (%zu keys%s)\n", screen,
              samples[samples.size() / 2], samples.back(), samples.size(), missed.c_str());
}

}  // namespace bench
