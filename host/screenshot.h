// SPDX-License-Identifier: MIT
// The window's and the terminal's screenshot key (PrintScreen, or F12): the picture as the
// adapter shows it, saved as a PNG in the user's pictures folder (pictures_folder.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/vga.h"

namespace host {

struct Screenshot {
  std::string path;   // the file written, empty when none was
  std::string error;  // why not, one line
  // What the front-ends tell the user at once: "saved PATH" or "cannot save a screenshot
  // in FOLDER: why", outside bytes shown as \xNN.
  std::string notice;
};

// Renders the adapter at program time `time` and writes FOLDER/korvan-YYYYMMDD-HHMMSS.png
// (or ...-2.png, -3.png when that name is taken; an existing file is never replaced), the
// one safe way (platform/output_file.h): the name appears only once the picture is whole.
Screenshot SaveScreenshot(const pc::VgaAdapter& vga, std::int64_t time, const std::string& folder);

}  // namespace host
