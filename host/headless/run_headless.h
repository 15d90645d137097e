// SPDX-License-Identifier: MIT
// `korvan --headless --script FILE`: the magazine in virtual time under a script.
#pragma once

#include "host/options.h"

namespace headless {

// Returns the process exit code.
int RunHeadless(const host::HostOptions& options);

}  // namespace headless
