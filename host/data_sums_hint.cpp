// SPDX-License-Identifier: MIT
#include "host/data_sums_hint.h"

#include <cctype>
#include <filesystem>

#include "app/data_check.h"
#include "app/file_sum.h"
#include "platform/runtime.h"

namespace host {

std::string DataSumsHint(const std::string& dataDirectory, const std::string& sumsSource) {
  std::error_code error;
  if (!std::filesystem::equivalent(dataDirectory, sumsSource, error)) return "";
  std::string changed;
  int count = 0;
  try {
    for (const DataFileSum& file : kDataFileSums) {
      const std::int16_t sum = FileSum(file.name);
      if (sum == kUnopenableSum) return "";
      if (sum == file.expected) continue;
      std::string name(file.name);
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      changed += (changed.empty() ? "" : ", ") + name;
      ++count;
    }
  } catch (const pc::ProgramStop&) {
    return "";  // a file that cannot be read through
  }
  if (count == 0) return "";
  return changed + (count == 1 ? " has" : " have") + " changed since this korvan was built; " +
         SumsRebuildHint();
}

}  // namespace host
