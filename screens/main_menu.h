// The main menu: five section labels in the menu box, a pulsing highlight, Enter opens the
// section, Esc leaves.
#pragma once

#include "state/program_state.h"

// Clears the screen, draws the main-menu screen, captures its rows 11-22 and fades in.
void ShowMainMenuScreen(ProgramState& state);
// Takes the two saved-menu-row grids and fills them from screen rows 11-22.
void CaptureMenuRows(ProgramState& state);
// Runs until Esc.
void MainMenu(ProgramState& state);
