// SPDX-License-Identifier: MIT
// The viewer of the art scene's files: a program of its own on the PC, like the magazine.
// It shows .ANS, .BIN, .XB and .kvs files one at a time over the whole screen, in their own
// font, palette and colour mode, and scrolls them as the magazine's artwork viewer does:
//   Up, Down      one row             PgUp, PgDn   24 rows
//   Left, Right   the file before or after        F1   the file's SAUCE record
//   Esc           leave
// A file that is damaged shows what could be read, with a one-line note on the bottom row
// until the next key.
#pragma once

#include <vector>

#include "app/viewer_piece.h"

// Runs over `files` (at least one), starting at the first, until Esc; ends through
// EndProgram(0) with the screen cleared in the standard look.
void RunViewer(const std::vector<ViewerFile>& files);
