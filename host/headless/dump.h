// SPDX-License-Identifier: MIT
// The headless host's state dump: the machine as JSON (see docs/headless.md).
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"
#include "state/program_state.h"

namespace headless {

// The machine and the magazine's font number and last key. `exitCode` is set once the program
// has ended.
std::string DumpJson(const pc::Machine& machine, const ProgramState& state,
                     std::optional<int> exitCode);

}  // namespace headless
