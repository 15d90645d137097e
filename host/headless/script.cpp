// SPDX-License-Identifier: MIT
#include "host/headless/script.h"

#include <sstream>

#include "host/keys/bios_keys.h"
#include "platform/printable.h"

namespace headless {

namespace {

// Turns script text into a list of typed commands without running any of them or touching the
// files they name. Each line is trimmed, split at its first blank into a verb and the rest, and
// checked at once; key names and typed characters go through the keys functions. Commands keep the
// order of the script. The first bad line ends the parse, so a script is accepted whole or not at
// all.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

ParsedScript ParseScript(const std::string& text) {
  ParsedScript result;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // Drops the commands parsed so far, so a caller that overlooks the error still has nothing to
  // run.
  auto refuse = [&](const std::string& why) {
    result.commands.clear();
    result.error = "line " + std::to_string(number) + ": " + why;
    return result;
  };
  bool recording = false;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find_first_of(" \t");
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
    Command command;
    command.line = number;
    if (verb == "key") {
      KeysCommand keys;
      std::istringstream names(rest);
      std::string name;
      while (names >> name) {
        const auto key = keys::KeyByName(name);
        if (!key) return refuse("unknown key name '" + Printable(name) + "'");
        keys.keys.push_back(*key);
      }
      if (keys.keys.empty()) return refuse("key needs at least one key name");
      command.action = keys;
    } else if (verb == "type") {
      KeysCommand keys;
      // The text after the single separating blank, trailing blanks kept (the trimmed line
      // has lost them, so it is taken from the raw one).
      const std::size_t after = raw.find(verb) + verb.size() + 1;
      // In "  type ab" the verb is at 2, so the text starts at 2 + 4 + 1 = 7. A bare "type" gives
      // an empty key list, which is accepted.
      const std::string typed = after < raw.size() ? raw.substr(after) : "";
      for (const char ch : typed) {
        // The raw line of a CRLF file still ends in a carriage return, which is not text to type.
        if (ch == '\r') continue;
        const auto key = keys::CharacterKey(ch);
        if (!key) return refuse("type takes printable ASCII only");
        keys.keys.push_back(*key);
      }
      command.action = keys;
    } else if (verb == "wait") {
      // The order matters: stoll throws on text without digits and on overflow, and twelve digits
      // always fit in 64 bits.
      if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos ||
          rest.size() > 12 || std::stoll(rest) > kMaxWaitMs)
        return refuse("wait needs a number of milliseconds from 0 to " +
                      std::to_string(kMaxWaitMs));
      command.action = WaitCommand{std::stoll(rest)};
    } else if (verb == "idle") {
      if (!rest.empty()) return refuse("idle takes no argument");
      command.action = IdleCommand{};
    } else if (verb == "dump" || verb == "screenshot") {
      if (rest.empty()) return refuse(verb + " needs a file name");
      if (verb == "dump") {
        command.action = DumpCommand{rest};
      } else {
        command.action = ScreenshotCommand{rest};
      }
    } else if (verb == "record") {
      // Five characters is the shortest name with something before the extension, as in "a.gif";
      // the test also keeps the substr start from wrapping below zero.
      if (rest.size() < 5 || rest.substr(rest.size() - 4) != ".gif")
        return refuse("record needs a file name ending in .gif");
      if (recording) return refuse("record while a recording runs; stop it first");
      recording = true;
      command.action = RecordCommand{rest};
    } else if (verb == "stop") {
      if (!rest.empty()) return refuse("stop takes no argument");
      if (!recording) return refuse("stop without a record before it");
      recording = false;
      command.action = StopCommand{};
    } else {
      return refuse("unknown command '" + Printable(verb) + "'");
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

}  // namespace headless
