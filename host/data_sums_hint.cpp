// SPDX-License-Identifier: MIT
#include "host/data_sums_hint.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "app/data_check.h"
#include "app/file_sum.h"
#include "platform/runtime.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// The folder named data/ beside a source tree's CMakePresets.json.
bool IsSourceTreeData(const std::string& dataDirectory) {
  std::error_code error;
  fs::path folder = fs::absolute(dataDirectory, error).lexically_normal();
  if (error) return false;
  if (!folder.has_filename()) folder = folder.parent_path();  // a trailing '/'
  return folder.filename() == "data" &&
         fs::is_regular_file(folder.parent_path() / "CMakePresets.json", error);
}

// The folder as an absolute path, for messages.
std::string Shown(const std::string& folder) {
  std::error_code error;
  const fs::path path = fs::weakly_canonical(folder, error);
  return error ? folder : path.string();
}

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

}  // namespace

std::string DataSumsHint(const std::string& dataDirectory) {
  std::vector<std::string> missing;
  std::vector<std::string> changed;
  try {
    for (const DataFileSum& file : kDataFileSums) {
      std::string name(file.name);
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const std::int16_t sum = FileSum(file.name);
      if (sum == kUnopenableSum) {
        missing.push_back(name);
      } else if (sum != file.expected) {
        changed.push_back(name);
      }
    }
  } catch (const pc::ProgramStop&) {
    return "";  // a file that cannot be read through
  }
  // None at all is the data lookup's note, printed before the run.
  if (missing.size() == kDataFileSums.size()) return "";
  if (!missing.empty())
    return "cannot open " + Listed(missing) + " in the data folder " + Shown(dataDirectory) +
           " (missing, or not readable)";
  if (changed.empty() || !IsSourceTreeData(dataDirectory)) return "";
  return Listed(changed) + (changed.size() == 1 ? " has" : " have") +
         " changed since this korvan was built; " + SumsRebuildHint();
}

}  // namespace host
