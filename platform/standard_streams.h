// SPDX-License-Identifier: MIT
// The end of every program: standard output and error are flushed and checked, so that
// output lost to a full disk, a closed pipe or a full device is never reported as success.
#pragma once

#include <string_view>

namespace files {

// The exit code for a program whose own status is `status`: `status` itself when standard
// output and error took everything written to them, else 2, with a line naming `program`
// on standard error when that still takes one. (Statuses above 2 carry their own meaning and
// are kept.)
int FinishStandardStreams(int status, std::string_view program);

}  // namespace files
