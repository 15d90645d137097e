// SPDX-License-Identifier: MIT
// A line of news on the terminal's bottom row below the picture (what the screenshot key
// did), drawn and taken away without disturbing the outputs: the cursor and the colours are
// saved and restored around it (DECSC, DECRC). A pure unit.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

// What shows `text` (printable ASCII) on row `row` (from 0) of a terminal `columns` wide,
// cut to fit.
std::string NoticeLine(int row, int columns, std::string_view text);

// What blanks row `row` again.
std::string ClearedLine(int row);

}  // namespace terminal
