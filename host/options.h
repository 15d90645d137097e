// SPDX-License-Identifier: MIT
// The host's command-line options. The magazine itself takes no arguments; these choose and
// tune the front-end that shows it, open it at a place, or run the viewer instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host {

enum class FrontendKind { Automatic, Headless, Window, Terminal };
enum class Scaling { SharpBilinear, Integer, Stretch };
enum class TerminalOutput { Automatic, Text, Sixel, Kitty };

struct HostOptions {
  FrontendKind frontend = FrontendKind::Automatic;
  std::string script;                        // --script FILE (headless)
  std::string dataDirectory = ".";           // --data DIR
  bool dataGiven = false;                    // else the host looks it up (data_location.h)
  std::size_t heapBytes = 256 * 1024;        // --heap BYTES
  bool fullscreen = false;                   // --fullscreen (window)
  Scaling scaling = Scaling::SharpBilinear;  // --scaling sharp|integer|stretch (window)
  int scale = 0;                             // --scale N (window); 0 = largest that fits
  int escapeWaitMs = 25;                     // --esc-wait MS (terminal)
  TerminalOutput terminalOutput = TerminalOutput::Automatic;  // --terminal-output (terminal)
  int openSection = 0;                 // --open SECTION[/N]: its section number, 1-5
  int openEntry = 0;                   //   and N, 0 when not given
  std::vector<std::string> viewFiles;  // --view FILE...
  int baud = 0;                        // --baud RATE (with --view); 0 when not given
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // one line saying what is wrong; empty when the options are good
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The text of `korvan --help`.
std::string HelpText();

}  // namespace host
