// SPDX-License-Identifier: MIT
#include "tools/artc/asset_files.h"

#include "platform/input_file.h"
#include "platform/printable.h"

// Loads asset sources as text: ReadTextFile turns a reason reported by the reader into an
// AssetError, and ReadKvs parses the text it returns.
std::string ReadTextFile(const std::string& path) {
  std::string why;
  std::string text = files::ReadRegularText(path, files::kMostInputBytes, why);
  if (!why.empty()) throw AssetError(Printable(path) + ": " + why);
  return text;
}

formats::KvsImage ReadKvs(const std::string& path, const formats::KvsRules& rules) {
  return formats::ParseKvs(path, ReadTextFile(path), rules);
}
