// SPDX-License-Identifier: MIT
// The viewer of the art scene's files: a program of its own on the PC, like the magazine.
// It shows the files one at a time over the whole screen, in their own font, palette and
// colour mode and as their SAUCE records ask (letter spacing, aspect, font), and scrolls them
// as the magazine's artwork viewer does:
//   Up, Down      one row             PgUp, PgDn   a screenful less one row
//   Home, End     the top, the bottom
//   Ctrl+Left, Ctrl+Right   40 columns of a piece wider than the screen
//   Left, Right   the file before or after        F1   the file's SAUCE record
//   Space         an .ANS file played at a baud rate: start, pause, go on
//   Enter         the rest of the playback at once
//   Esc           leave
// A file that is damaged shows what could be read, with a one-line note on the bottom row
// until the next key.
#pragma once

#include <vector>

#include "app/viewer_piece.h"

// The baud rate of playback when none is given, and the range of rates.
inline constexpr int kDefaultBaud = 14400;
inline constexpr int kMinBaud = 50;
inline constexpr int kMaxBaud = 1000000;

// Runs over `files` (at least one), starting at the first, until Esc; ends through
// EndProgram(0) with the screen cleared in the standard look. With `baud` (kMinBaud to
// kMaxBaud; 0 for none) every .ANS file is played at that rate as it is opened; Space plays
// one at `baud` or, without it, kDefaultBaud.
void RunViewer(const std::vector<ViewerFile>& files, int baud = 0);
