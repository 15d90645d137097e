// SPDX-License-Identifier: MIT
// Reading one article from its pack: the header lines and up to 199 body lines.
#pragma once

#include "state/program_state.h"

// Opens the section's pack, skips to the article's start line, reads the three header lines
// into state.header and the body into a freshly taken 15400-byte text block
// (state.articleText), and sets state.lineCount. The caller gives the block back.
// A body without a terminator ends at the end of the file or after 199 lines.
void ReadArticle(ProgramState& state, int section, int article);
