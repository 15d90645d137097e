// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <cstdio>
#include <string_view>

#include "platform/console.h"
#include "platform/machine.h"

// Ends the program by throwing pc::ProgramStop, after leaving closing text in the console's
// finalWords. A plain end keeps text already there and otherwise takes the transcript; a runtime
// error replaces it with its own line.
void EndProgram(std::uint8_t code) {
  pc::ConsoleState& console = pc::CurrentMachine().console;
  if (console.finalWords.empty()) console.finalWords = console.transcript;
  throw pc::ProgramStop{code};
}

std::string RuntimeErrorLine(std::uint16_t error, std::uint16_t segment, std::uint16_t offset) {
  char line[48];
  std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.", error, segment, offset);
  return line;
}

void RuntimeError(std::uint16_t error, const char* fileName, int lineNumber) {
  // The code location: a segment from the source file's name, the line as the offset.
  std::string_view file = fileName;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  // Each character is folded in modulo 65536: a file named "ab" would give 97 * 31 + 98 = 3105,
  // shown as 0C21. Dropping the folder first keeps the segment independent of the build path.
  std::uint16_t segment = 0;
  for (const char c : file)
    segment = static_cast<std::uint16_t>(segment * 31 + static_cast<unsigned char>(c));
  const std::string line =
      RuntimeErrorLine(error, segment, static_cast<std::uint16_t>(lineNumber & 0xFFFF));
  pc::Machine& machine = pc::CurrentMachine();
  machine.ioResult = 0;
  machine.console.breakTerminates = false;
  WriteText(line);
  WriteLine();
  machine.console.finalWords = line + "\n";
  throw pc::ProgramStop{error};
}
