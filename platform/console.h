// SPDX-License-Identifier: MIT
// Console services over the text buffer: windows, colours, output with wrapping and
// scrolling, line insert and delete, the keyboard, delays and pseudo-random numbers.
// Coordinates are 1-based; windows are given in screen coordinates, cursors relative to the
// window.
#pragma once

#include <cstdint>
#include <string_view>

// Takes over the console: attribute from the cell under the cursor (blink cleared), the whole
// screen as the window, Ctrl-Break termination on, text mode 3 unless a text mode is set.
void InitConsole();

void SetWindow(int left, int top, int right, int bottom);
void GotoCell(int column, int row);
void SetTextColor(int colour);       // foreground = colour AND 15; 16 and up adds blink
void SetTextBackground(int colour);  // background = colour AND 7
void ClearWindow();
void InsertLine();
void DeleteLine();

// Output at the cursor. Codes 7 (beep), 8 (back), 10 (line feed) and 13 (return) act; every
// other code is stored with the current attribute.
void WriteText(std::string_view text);
void WriteChar(std::uint8_t code);
// Output at the cursor with no control codes: every byte, 7, 8, 10 and 13 included, is stored
// as the glyph of its code in a cell of its own, wrapping and scrolling like WriteText. For
// text from the data files, which must stay in the cells it is written to.
void WriteCells(std::string_view text);
void WriteNumber(long value);
void WriteLine();  // 13 then 10

// Keyboard. An extended key reads as 0 followed by its scan code.
bool KeyAvailable();
// Polls as `while (!KeyAvailable()) {}` does, with the same polls and program time, each
// told to the front-end as a wait for a key (PollKind::KeyWait); consumes nothing.
void PollUntilKeyAvailable();
std::uint8_t ReadKeyCode();
// Off: every Ctrl-Break press reads as code 3, in order with the other keys. On: a press ends
// the program at the next key read or output (waiting keys are discarded, "^C", exit 255).
void SetBreakTermination(bool on);

void DelayMs(std::uint32_t milliseconds);
void SeedRandom();
std::uint32_t RandomBelow(std::uint32_t n);

// Console state for tests and front-ends.
std::uint8_t CurrentAttribute();
int CursorColumn();  // screen coordinates
int CursorRow();
