// SPDX-License-Identifier: MIT
// Crunched screens on the text screen: the decoder and the four built-in screens.
#pragma once

#include <cstdint>

// Decodes `length` bytes of a crunched stream (see crunch_codec.h) straight into the text
// buffer, starting at byte offset `destinationOffset` (a CellOffset). The attribute starts at
// 0; only the cells the stream covers are written. Never reads past `length` and drops any
// cell that would fall outside the text buffer, so any stream is safe.
void UncrunchScreen(const std::uint8_t* source, int destinationOffset, std::uint16_t length);

// Each decodes one built-in stream at the top-left corner of the screen. Callers clear the
// screen first: cells a stream leaves unwritten show the clear.
void DrawMainMenuScreen();
void DrawReaderFrame();
void DrawEndScreen();
void DrawHelpScreen();
