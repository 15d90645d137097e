// SPDX-License-Identifier: MIT
// Opening an article from a section menu: read it, save the screen, fade, run the reader,
// fade back to the saved screen.
#pragma once

#include "state/program_state.h"

void OpenArticle(ProgramState& state, int section, int article);
