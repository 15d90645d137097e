// SPDX-License-Identifier: MIT
// Key-to-picture times of one screen, for the timed benchmarks: the samples of the keys that
// changed the picture, the count of those that did not, and one summary line.
#pragma once

#include <optional>
#include <vector>

namespace bench {

struct KeyLatencies {
  std::vector<double> milliseconds;  // in the order measured
  int missed = 0;                    // keys without a picture
  // A key's time in seconds, or none when no picture came.
  void Add(std::optional<double> seconds);
};

// "SCREEN median M ms, worst W ms (N keys[, K without a picture])".
void PrintLatencies(const char* screen, KeyLatencies latencies);

}  // namespace bench
