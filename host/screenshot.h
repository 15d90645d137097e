// SPDX-License-Identifier: MIT
// The window's and the terminal's screenshot key (PrintScreen, or F12): the picture as the
// adapter shows it, saved as a PNG in the directory korvan was started from.
#pragma once

#include <cstdint>
#include <string>

#include "platform/vga.h"

namespace host {

// Renders the adapter at program time `time` and writes korvan-YYYYMMDD-HHMMSS.png (or
// ...-2.png, -3.png when that name is taken) in the current directory. Returns the file's
// name, or empty when it cannot be written.
std::string SaveScreenshot(const pc::VgaAdapter& vga, std::int64_t time);

}  // namespace host
