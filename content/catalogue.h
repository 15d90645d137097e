// SPDX-License-Identifier: MIT
// The catalogue of articles: titles, counts and start lines of the four article packs, read
// once at start-up, and the four built-in artwork titles.
#pragma once

#include <string>

#include "state/program_state.h"

// "KOR_" + section code + ".PAK" for sections 1-4.
std::string PackFileName(int section);

// Fills articleCount, titles and startLine of sections 1-4 from the packs. The titles block
// must be allocated. A pack that breaks the format never stores more than six entries and
// never waits past the end of its file for a terminator.
void BuildCatalogue(ProgramState& state);

// Section 5: count 4 and the four artwork titles.
void FillArtworkTitles(ProgramState& state);

// True for the terminator line exactly: "xxkorvanxx", same case, nothing around it.
bool IsTerminator(std::string_view line);
