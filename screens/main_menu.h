// SPDX-License-Identifier: MIT
// The main menu: five section labels in the menu box, a pulsing highlight, Enter opens the
// section, Esc leaves.
#pragma once

#include "state/program_state.h"

// Clears the screen, draws the main-menu screen, captures its rows 11-22 and fades in.
void ShowMainMenuScreen(ProgramState& state);
// Takes the two saved-menu-row grids and fills them from screen rows 11-22.
void CaptureMenuRows(ProgramState& state);
// Runs until Esc. With `openSection` (a section number, 1-5) it first opens that section as
// Enter on its label would, and there entry `openEntry` when that is not 0; Esc then leads
// back through the section menu and the main menu as usual.
void MainMenu(ProgramState& state, int openSection = 0, int openEntry = 0);
