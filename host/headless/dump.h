// The headless host's state dump: the machine as JSON (see docs/headless.md).
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"

namespace headless {

// `exitCode` is set once the program has ended.
std::string DumpJson(const pc::Machine& machine, std::optional<int> exitCode);

}  // namespace headless
