// SPDX-License-Identifier: MIT
#include "app/data_check.h"

#include "app/file_sum.h"
#include "platform/console.h"
#include "platform/runtime.h"

// Start-up check of the data files: sums every file in the table, gathers the outcome in one flag,
// and on a mismatch prints the message and ends the program.
void FileChecksum(std::string_view name, std::int16_t expected, bool& failed) {
  if (FileSum(name) != expected) failed = true;
}

void VerifyDataFiles() {
  bool failed = false;
  // No early exit: the flag is set but not cleared, so a good file after a bad one cannot hide it.
  for (const DataFileSum& file : kDataFileSums) FileChecksum(file.name, file.expected, failed);
  if (!failed) return;
  WriteLine();
  SetTextColor(138);
  WriteText("   KoRVaN Issue ][ - a text-mode art mag by Nightjar & Quillion, 1993");
  WriteLine();
  WriteLine();
  WriteLine();
  SetTextColor(7);
  WriteText("Ya gotta little problem here.. This could be either one of two");
  WriteLine();
  WriteText("things.. You're not running this from the directory the data");
  WriteLine();
  WriteText("files are in, or someone tried to be a so called \"Hacker\" and");
  WriteLine();
  WriteText("alter the data files.. Try again, buddy.");
  WriteLine();
  EndProgram(1);
}
