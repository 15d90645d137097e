// SPDX-License-Identifier: MIT
// The magazine program: start-up, the screens, shut-down. It ends through EndProgram.
#pragma once

#include "state/program_state.h"

// Runs the magazine on the current machine over `state`, which the host owns and creates
// fresh for the run.
void RunMagazine(ProgramState& state);

// A place to open the magazine at: a section, and in it an article or art piece.
struct MagazinePlace {
  int section = 1;  // section number: 1 Editorials, 2 Articles, 3 Reviews, 4 Interviews, 5 Artwork
  int entry = 0;    // 1-6 (past the section's last, its last); 0 for the section menu itself
};

// The magazine opened straight at `place`, for an author checking an edit: the data check
// and every start-up step but the font selector and the intro screens, then the main menu
// enters the section (and opens the entry) as if chosen there. Esc leads back as usual:
// to the section menu, the main menu and the exit screen.
void RunMagazineAt(ProgramState& state, const MagazinePlace& place);
