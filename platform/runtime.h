// SPDX-License-Identifier: MIT
// Ending the program: a silent end with an exit code, the run-time error stop, and the
// host's own stop. All of them unwind to the host that started the program.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Thrown when the program ends; the host catches it and exits with `exitCode`.
struct ProgramStop {
  int exitCode = 0;
};

// Thrown by a front-end to end the program from the user's side (window closed, script over).
struct HostStop {
  int exitCode = 0;
  std::string message;           // for standard error; empty when there is nothing to say
  bool printLastOutput = false;  // repeat what the program printed last, like a normal end
};

}  // namespace pc

// Ends the program with an exit code, silently.
[[noreturn]] void EndProgram(std::uint8_t code);

// Stops the program with "Runtime error NNN at SSSS:OOOO." and exit code `error`. The code
// location names the place of the failed operation's caller (its file and line).
[[noreturn]] void RuntimeError(std::uint16_t error, const char* file = __builtin_FILE(),
                               int line = __builtin_LINE());

// The runtime error line for an error number and code location, without the line end.
std::string RuntimeErrorLine(std::uint16_t error, std::uint16_t segment, std::uint16_t offset);
