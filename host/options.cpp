// SPDX-License-Identifier: MIT
#include "host/options.h"

#include <sys/stat.h>

#include <cctype>

#include "app/viewer.h"
#include "formats/scene_file.h"

namespace host {

namespace {

std::optional<long> Number(const std::string& text, long low, long high) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long value = std::stol(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// SECTION or SECTION/N, sections by their menu names.
bool ParsePlace(const std::string& text, int& section, int& entry) {
  static constexpr const char* kNames[] = {"editorials", "articles", "reviews", "interviews",
                                           "artwork"};
  const std::size_t slash = text.find('/');
  std::string name = text.substr(0, slash);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  section = 0;
  for (int i = 0; i < 5; ++i)
    if (name == kNames[i]) section = i + 1;
  if (section == 0) return false;
  entry = 0;
  if (slash == std::string::npos) return true;
  const auto n = Number(text.substr(slash + 1), 1, section == 5 ? 4 : 6);
  if (!n) return false;
  entry = static_cast<int>(*n);
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The endings the viewer takes: the scene's formats and korvan's sources.
std::string ViewEndings() {
  std::vector<std::string> endings = formats::SceneEndings();
  endings.push_back(".kvs");
  return formats::JoinedList(endings, " and ");
}

// An option and its meaning, the meaning from column 23 in lines of at most 80 columns.
std::string OptionText(const std::string& option, const std::string& meaning) {
  constexpr std::size_t kIndent = 22, kWidth = 80;
  std::string text = "  " + option;
  text += text.size() < kIndent ? std::string(kIndent - text.size(), ' ')
                                : "\n" + std::string(kIndent, ' ');
  std::size_t column = kIndent;
  std::size_t at = 0;
  while (at < meaning.size()) {
    const std::size_t end = std::min(meaning.find(' ', at), meaning.size());
    const std::string word = meaning.substr(at, end - at);
    if (column > kIndent && column + 1 + word.size() > kWidth) {
      text += "\n" + std::string(kIndent, ' ');
      column = kIndent;
    } else if (column > kIndent) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    at = end + 1;
  }
  return text + "\n";
}

}  // namespace

std::string HelpText() {
  return std::string("Usage: korvan [OPTION]...\n") +
         "Reads KoRVaN Issue ][, an electronic magazine for the 80x25 colour text screen.\n"
         "\n"
         "Front-ends (by default a window when a graphical display is available, else the\n"
         "terminal):\n"
         "  --window            show the magazine in a desktop window\n"
         "  --terminal          show the magazine in this terminal\n"
         "  --headless          run without a display in virtual time, under --script\n"
         "\n"
         "Options:\n"
         "  --script FILE       the headless script to run (see docs/headless.md)\n"
         "  --data DIR          read the magazine's data files from DIR (default: the current\n"
         "                      directory if it holds them, else the installed share/korvan)\n"
         "  --heap BYTES        size of the program's heap (default: 262144)\n"
         "  --fullscreen        start the window in fullscreen (Alt+Enter toggles)\n"
         "  --scaling MODE      window scaling: sharp (default), integer or stretch\n"
         "  --scale N           start the window at N times 720 wide (N = 1-8; at most what\n"
         "                      fits the screen)\n"
         "  --esc-wait MS       terminal: how long a lone Esc waits for a sequence (default 25)\n"
         "  --terminal-output MODE\n"
         "                      terminal: text, sixel or kitty (graphics), or auto (default):\n"
         "                      the picture itself where the terminal says it can show it\n"
         "  --open SECTION[/N]  open the magazine at a section (editorials, articles,\n"
         "                      reviews, interviews or artwork) or at its Nth article or art\n"
         "                      piece, past the font selector and the intro screens\n" +
         OptionText("--view FILE...",
                    "show the art scene's files instead of the magazine: " + ViewEndings() +
                        "; Left/Right other files, F1 the file's SAUCE record, Space plays an "
                        ".ans file at a baud rate") +
         OptionText("--baud RATE",
                    "with --view: play each .ans file as it would arrive at "
                    "RATE bits a second (" +
                        std::to_string(kMinBaud) + "-" + std::to_string(kMaxBaud) +
                        "); Space pauses, Enter finishes") +
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Keys: Up/Down move, Enter opens, Esc goes back, PgUp/PgDn page, F1 help,\n"
         "Alt+F font selector. In the window, Alt+Enter toggles fullscreen. PrintScreen or\n"
         "F12 (the terminal: F12) saves the picture as korvan-DATE-TIME.png in the current\n"
         "directory.\n"
         "\n"
         "Exit codes: 0 normal end; 1 data files missing or damaged; 2 bad options or\n"
         "script, or output that cannot be written; the error number after a runtime\n"
         "error; 123 the window's display went away; 124 headless idle timeout; 125\n"
         "headless script ended while the magazine still ran; 128+N ended by signal N\n"
         "(129 also when the terminal goes away).\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  auto fail = [&](const std::string& why) {
    parsed.error = why;
    return parsed;
  };
  int frontends = 0;
  bool viewing = false;  // --view came: the words that are not options are its files
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.frontend = FrontendKind::Headless;
      ++frontends;
    } else if (arg == "--window") {
      o.frontend = FrontendKind::Window;
      ++frontends;
    } else if (arg == "--terminal") {
      o.frontend = FrontendKind::Terminal;
      ++frontends;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--script") {
      if (!value(o.script)) return fail("--script needs a file name");
    } else if (arg == "--data") {
      if (!value(o.dataDirectory)) return fail("--data needs a directory");
      o.dataGiven = true;
      if (!IsDirectory(o.dataDirectory))
        return fail("--data: no such directory: " + o.dataDirectory);
    } else if (arg == "--heap") {
      if (!value(v)) return fail("--heap needs a number of bytes");
      const auto n = Number(v, 1024, 16 * 1024 * 1024);
      if (!n) return fail("--heap: not a size from 1024 to 16777216: " + v);
      o.heapBytes = static_cast<std::size_t>(*n);
    } else if (arg == "--scaling") {
      if (!value(v)) return fail("--scaling needs sharp, integer or stretch");
      if (v == "sharp") {
        o.scaling = Scaling::SharpBilinear;
      } else if (v == "integer") {
        o.scaling = Scaling::Integer;
      } else if (v == "stretch") {
        o.scaling = Scaling::Stretch;
      } else {
        return fail("--scaling: not sharp, integer or stretch: " + v);
      }
    } else if (arg == "--scale") {
      if (!value(v)) return fail("--scale needs a number");
      const auto n = Number(v, 1, 8);
      if (!n) return fail("--scale: not a number from 1 to 8: " + v);
      o.scale = static_cast<int>(*n);
    } else if (arg == "--open") {
      if (!value(v)) return fail("--open needs a section, as in --open artwork/2");
      if (!ParsePlace(v, o.openSection, o.openEntry))
        return fail(
            "--open: not SECTION or SECTION/N (editorials, articles, reviews, "
            "interviews with N 1-6, artwork with N 1-4): " +
            v);
    } else if (arg == "--view") {
      viewing = true;
      while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
        o.viewFiles.push_back(arguments[++i]);
    } else if (viewing && arg.rfind("--", 0) != 0) {
      o.viewFiles.push_back(arg);  // after --view and other options: --view --baud 2400 a.ans
    } else if (arg == "--baud") {
      if (!value(v)) return fail("--baud needs a rate in bits a second");
      const auto n = Number(v, kMinBaud, kMaxBaud);
      if (!n)
        return fail("--baud: not a rate from " + std::to_string(kMinBaud) + " to " +
                    std::to_string(kMaxBaud) + ": " + v);
      o.baud = static_cast<int>(*n);
    } else if (arg == "--terminal-output") {
      if (!value(v)) return fail("--terminal-output needs text, sixel, kitty or auto");
      if (v == "text") {
        o.terminalOutput = TerminalOutput::Text;
      } else if (v == "sixel") {
        o.terminalOutput = TerminalOutput::Sixel;
      } else if (v == "kitty") {
        o.terminalOutput = TerminalOutput::Kitty;
      } else if (v == "auto") {
        o.terminalOutput = TerminalOutput::Automatic;
      } else {
        return fail("--terminal-output: not text, sixel, kitty or auto: " + v);
      }
    } else if (arg == "--esc-wait") {
      if (!value(v)) return fail("--esc-wait needs a number of milliseconds");
      const auto n = Number(v, 0, 1000);
      if (!n) return fail("--esc-wait: not a number from 0 to 1000: " + v);
      o.escapeWaitMs = static_cast<int>(*n);
    } else {
      return fail("unknown option: " + arg + " (see korvan --help)");
    }
  }
  if (viewing && o.viewFiles.empty()) return fail("--view needs at least one file");
  if (frontends > 1) return fail("choose one of --window, --terminal and --headless");
  if (o.openSection != 0 && !o.viewFiles.empty()) return fail("choose one of --open and --view");
  if (o.baud != 0 && o.viewFiles.empty()) return fail("--baud needs --view");
  if (o.help || o.version) return parsed;
  if (o.frontend == FrontendKind::Headless && o.script.empty())
    return fail("--headless needs --script FILE");
  if (!o.script.empty() && o.frontend != FrontendKind::Headless)
    return fail("--script needs --headless");
  return parsed;
}

}  // namespace host
