// SPDX-License-Identifier: MIT
#include "app/file_sum.h"

#include "platform/files.h"

std::string SumsRebuildHint() {
  return "the magazine checks its data files against sums built into korvan from " +
         SumsSourceDirectory() +
         ": rebuild it (cmake --build " KORVAN_BUILD_DIR ") to bring them up to date";
}

std::string SumsSourceDirectory() { return KORVAN_SOURCE_DATA_DIR; }

std::int16_t FileSum(std::string_view name) {
  TextFile file;
  if (OpenTextFile(file, name) != 0) return kUnopenableSum;
  std::int16_t sum = 0;
  do {
    sum = static_cast<std::int16_t>((sum + ReadTextChar(file)) % kSumModulus);
  } while (!AtEndOfText(file));
  CloseTextFile(file);
  return sum;
}
