// SPDX-License-Identifier: MIT
// The start-up check of the five data files against the sums built into the program.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct DataFileSum {
  std::string_view name;  // as the check opens it
  std::int16_t expected;
};

// The check table, in the order the files are summed; the sums are computed at build time
// from the shipped files.
extern const std::array<DataFileSum, 5> kDataFileSums;

// Sums one file and sets `failed` when its sum differs from `expected`; never clears it.
void FileChecksum(std::string_view name, std::int16_t expected, bool& failed);

// Sums all five files, then, if any differed, prints the failure message and ends the
// program with exit code 1. Returns normally when all match, having written nothing.
void VerifyDataFiles();
