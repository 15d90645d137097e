// SPDX-License-Identifier: MIT
// The interactive front-ends. Each returns the process exit code; a front-end that was not
// built says so and returns 2.
#pragma once

#include "host/options.h"

namespace host {

bool WindowAvailable();
int RunWindow(const HostOptions& options);
int RunTerminal(const HostOptions& options);

}  // namespace host
