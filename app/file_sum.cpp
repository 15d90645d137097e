// SPDX-License-Identifier: MIT
#include "app/file_sum.h"

#include "platform/files.h"

// Reduces a text file's bytes to a 16-bit check value, and words the advice for bringing the
// built-in values up to date.
std::string SumsRebuildHint() {
  return "the magazine checks its data files against sums built into korvan from its source "
         "tree's data/: rebuild it there (" KORVAN_REBUILD_COMMAND ") to bring them up to date";
}

std::int16_t FileSum(std::string_view name) {
  TextFile file;
  if (OpenTextFile(file, name) != 0) return kUnopenableSum;
  std::int16_t sum = 0;
  do {
    // 32500 plus byte 10 is 32510, stored as 7.
    sum = static_cast<std::int16_t>((sum + ReadTextChar(file)) % kSumModulus);
  } while (!AtEndOfText(file));
  CloseTextFile(file);
  return sum;
}
