// The magazine program: start-up, the screens, shut-down. It ends through EndProgram.
#pragma once

#include "state/program_state.h"

// Runs the magazine on the current machine over `state`, which the host owns and creates
// fresh for the run.
void RunMagazine(ProgramState& state);
