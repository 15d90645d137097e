// SPDX-License-Identifier: MIT
// The message shown while the terminal is smaller than the picture: what is missing and how
// to leave, in the longest of a few wordings that fits the terminal, wrapped at word ends.
// A pure unit.
#pragma once

#include <string>
#include <vector>

namespace terminal {

// The lines to show on a terminal of `columns` x `rows`: never wider than the terminal, never
// more lines than it has rows (so nothing scrolls), no word split. Empty when not even the
// shortest wording fits.
std::vector<std::string> RoomMessage(int columns, int rows);

}  // namespace terminal
