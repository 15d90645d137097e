// SPDX-License-Identifier: MIT
// The headless host's script: one command per line.
//   key K ...     queue keys (names as in host/keys/bios_keys.h)
//   type TEXT     queue the characters of TEXT (all after "type" and one blank)
//   wait MS       let the program run MS milliseconds of virtual time (at most kMaxWaitMs)
//   idle          run until all keys are consumed and the program finds no key waiting
//   dump FILE     write the state as JSON
//   screenshot F  write the current frame as a 720x400 PNG
//   record F.gif  start an animated GIF of the frames from now on
//   stop          end it and write it
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keystroke.h"

namespace headless {

struct KeysCommand {
  std::vector<pc::KeyStroke> keys;
};
// An hour of virtual time; a wait costs CPU time in proportion, so none may ask for days.
constexpr std::int64_t kMaxWaitMs = 3'600'000;

struct WaitCommand {
  std::int64_t milliseconds = 0;
};
struct IdleCommand {};
struct DumpCommand {
  std::string path;
};
struct ScreenshotCommand {
  std::string path;
};
struct RecordCommand {
  std::string path;
};
struct StopCommand {};

struct Command {
  int line = 0;
  std::variant<KeysCommand, WaitCommand, IdleCommand, DumpCommand, ScreenshotCommand, RecordCommand,
               StopCommand>
      action;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::string error;  // "line N: ..." when the script is refused
};

ParsedScript ParseScript(const std::string& text);

}  // namespace headless
