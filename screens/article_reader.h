// SPDX-License-Identifier: MIT
// The article reader: the frame with the header fields, 14 lines of text in the window
// (columns 3-78, rows 8-21), four peek rows above it, pulsing markers and the gliding
// position gauge. Runs once per display frame until Esc.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/program_state.h"

void ArticleReader(ProgramState& state);
void SetUpReader(ProgramState& state);
void ScrollDownOneLine(ProgramState& state);
void ScrollUpOneLine(ProgramState& state);
// Row 4-7: the line's characters in columns 3-78, except the frame's art cells.
void WritePeekRow(int row, std::string_view line);
