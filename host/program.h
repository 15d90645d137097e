// SPDX-License-Identifier: MIT
// What the PC runs in a run of the host: the magazine from its start, the magazine opened at
// a place (--open), or the viewer of the art scene's files (--view).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/magazine.h"
#include "app/viewer_piece.h"
#include "host/options.h"
#include "platform/input_file.h"
#include "state/program_state.h"

namespace host {

struct Program {
  std::optional<MagazinePlace> openAt;  // the magazine, opened there
  std::vector<ViewerFile> viewFiles;    // when not empty: the viewer over these files
  int baud = 0;                         // the viewer plays .ANS files at this rate (0: not)
};

// The most of a file the viewer is given: more than the largest picture the readers build.
inline constexpr std::size_t kMaxViewBytes = files::kMostInputBytes;

// The program the options ask for, with the --view files read.
Program ProgramFor(const HostOptions& options);

// A file for the viewer: its bytes (at most kMaxViewBytes), or why it could not be read.
ViewerFile ReadViewerFile(const std::string& path);

// Runs the program on the current machine over `state`; it ends through EndProgram.
void RunProgram(const Program& program, ProgramState& state);

}  // namespace host
