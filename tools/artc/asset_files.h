// SPDX-License-Identifier: MIT
// Reading the asset sources from disk for the build-time tools.
#pragma once

#include <stdexcept>
#include <string>

#include "formats/kvs_source.h"

// A malformed or unacceptable asset, or one that cannot be read; the message starts with
// "file:line: " or "file: ".
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a whole file; throws AssetError when it cannot.
std::string ReadTextFile(const std::string& path);

// Reads and parses a .kvs source: AssetError when it cannot be read, formats::KvsError for a
// fault in it.
formats::KvsImage ReadKvs(const std::string& path, const formats::KvsRules& rules);
