// SPDX-License-Identifier: MIT
// Bytes from outside (a file name, an option, a script's line) as a message shows them:
// printable ASCII as it is, every other byte as \xNN, so that no escape sequence reaches the
// user's terminal.
#pragma once

#include <string>
#include <string_view>

std::string Printable(std::string_view bytes);
