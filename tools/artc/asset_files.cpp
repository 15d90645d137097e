// SPDX-License-Identifier: MIT
#include "tools/artc/asset_files.h"

#include <fstream>
#include <sstream>

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot open the file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

formats::KvsImage ReadKvs(const std::string& path, const formats::KvsRules& rules) {
  return formats::ParseKvs(path, ReadTextFile(path), rules);
}
