// SPDX-License-Identifier: MIT
// libFuzzer target for the headless script parser: any bytes parse or are refused with one
// message line whose bytes are all printable, and a parsed script keeps its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const headless::ParsedScript script = headless::ParseScript(text);
  for (const char c : script.error)
    if (c < 32 || c > 126) std::abort();
  if (!script.error.empty()) return 0;
  int line = 0;
  for (const headless::Command& command : script.commands) {
    if (command.line <= line) std::abort();  // one command a line, in order
    line = command.line;
    if (const auto* wait = std::get_if<headless::WaitCommand>(&command.action))
      if (wait->milliseconds < 0 || wait->milliseconds > headless::kMaxWaitMs) std::abort();
  }
  return 0;
}
