// SPDX-License-Identifier: MIT
#include "host/options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/viewer.h"
#include "formats/scene_file.h"
#include "platform/printable.h"

namespace host {

namespace {

// Turns the command line into a HostOptions value or a one-line error, and builds the help text.
// ParseOptions walks the arguments from left to right, deals with --view itself and looks other
// names up in kOptions, where each entry's function checks its value and writes it into the one
// HostOptions being filled. An empty string from such a function means success; other text becomes
// the error and ends the parse. Rules that tie two options together wait until the walk is over,
// so they hold whatever order the options came in.
std::optional<long> Number(const std::string& text, long low, long high) {
  // Digits only, so a sign, a blank or the k of "64k" is refused here; std::stol would skip
  // leading blanks and quietly stop at the k. Ten digits reach at most 9999999999, which a 64-bit
  // long holds. Leading zeros count toward the ten.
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
  // Without a slash this is npos, and substr(0, npos) below takes the whole text as the name.
  const std::size_t slash = text.find('/');
  std::string name = text.substr(0, slash);
  // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Sections count from 1, so 0 can mean "no match" here and "not given" in HostOptions.
  // "Artwork/2" matches index 4 and gives section 5, entry 2.
  section = 0;
  for (int i = 0; i < 5; ++i)
    if (name == kNames[i]) section = i + 1;
  if (section == 0) return false;
  entry = 0;
  if (slash == std::string::npos) return true;
  // Section 5, artwork, stops at 4 and the others at 6: "reviews/6" passes, "artwork/5" does not.
  // "artwork/" fails too, since Number refuses empty text.
  const auto n = Number(text.substr(slash + 1), 1, section == 5 ? 4 : 6);
  if (!n) return false;
  entry = static_cast<int>(*n);
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a directory counts as one. The mode is looked at
  // only once stat has filled it in.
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
  // "  --baud RATE" is 13 characters and gets 9 blanks. An option that reaches the indent would
  // leave no gap before its meaning, so the meaning then starts on a line of its own.
  text += text.size() < kIndent ? std::string(kIndent - text.size(), ' ')
                                : "\n" + std::string(kIndent, ' ');
  std::size_t column = kIndent;
  std::size_t at = 0;
  while (at < meaning.size()) {
    // The last word has no blank after it; find then gives npos, and the minimum turns that into
    // the end of the text.
    const std::size_t end = std::min(meaning.find(' ', at), meaning.size());
    const std::string word = meaning.substr(at, end - at);
    // The 1 is the blank before the word: at column 75 a word of 4 letters ends at 80 and stays,
    // one of 5 wraps. The first test keeps a word too long for any line from leaving an empty line
    // before it.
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

// The --view and --baud entries go through OptionText because their words are put together at run
// time from the scene endings and the baud limits, so their line breaks cannot be fixed in the
// literal.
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
                        " (the words after --view that are not options; after --, all the "
                        "rest); Left/Right other files, F1 the file's SAUCE record, Space plays "
                        "an .ans file at a baud rate") +
         OptionText("--baud RATE",
                    "with --view: play each .ans file as it would arrive at RATE bits a second (" +
                        std::to_string(kMinBaud) + "-" + std::to_string(kMaxBaud) +
                        "); Space pauses, Enter finishes") +
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "A value may also follow an equals sign: --data=DIR, --open=artwork/2.\n"
         "\n"
         "Keys: Up/Down move, Enter opens, Esc goes back, PgUp/PgDn page, F1 help,\n"
         "Alt+F font selector. In the window, Alt+Enter toggles fullscreen. PrintScreen or\n"
         "F12 (the terminal: F12) saves the picture as korvan-DATE-TIME.png in your pictures\n"
         "folder (xdg-user-dir PICTURES, else $HOME, else the current directory).\n"
         "\n"
         "Exit codes: 0 normal end; 1 data files missing or damaged; 2 bad options or\n"
         "script, or output that cannot be written; the error number after a runtime\n"
         "error; 123 the window's display went away; 124 headless idle timeout; 125\n"
         "headless script ended while the magazine still ran; 128+N ended by signal N\n"
         "(129 also when the terminal goes away).\n";
}

namespace {

// What an option does with its value (empty for one that takes none); an empty result when
// it took it, else the one line that says what is wrong.
using Apply = std::string (*)(HostOptions& options, const std::string& value);

// ParseOptions decides from `needs` alone whether an option takes a value. An entry that wants one
// must have a message there, or --name=VALUE is refused and --name VALUE leaves VALUE to be read
// as the next argument.
struct Option {
  std::string_view name;
  std::string_view needs;  // the message when its value is missing; empty: it takes none
  Apply apply;
};

std::string ChooseFrontend(HostOptions& o, FrontendKind kind) {
  // Automatic stands for "none chosen yet". Repeating the same front-end is accepted; only a
  // different second one is an error.
  if (o.frontend != FrontendKind::Automatic && o.frontend != kind)
    return "choose one of --window, --terminal and --headless";
  o.frontend = kind;
  return "";
}

// Every option but --view (which takes the files), in --help's order.
// A new option is one more line here, one in HelpText, the man page and the completion.
const Option kOptions[] = {
    {"--window", "",
     [](HostOptions& o, const std::string&) { return ChooseFrontend(o, FrontendKind::Window); }},
    {"--terminal", "",
     [](HostOptions& o, const std::string&) { return ChooseFrontend(o, FrontendKind::Terminal); }},
    {"--headless", "",
     [](HostOptions& o, const std::string&) { return ChooseFrontend(o, FrontendKind::Headless); }},
    {"--script", "--script needs a file name",
     [](HostOptions& o, const std::string& v) {
       o.script = v;
       // The lambda's return type is deduced, so success is spelled std::string(). A plain ""
       // would make it return const char*, and it would no longer convert to Apply.
       return std::string();
     }},
    {"--data", "--data needs a directory",
     [](HostOptions& o, const std::string& v) {
       o.dataDirectory = v;
       o.dataGiven = true;
       // Tests only that the directory exists, not that it holds the data files. An empty value,
       // as in --data=, fails here because stat finds nothing under an empty path.
       return IsDirectory(v) ? std::string() : "--data: no such directory: " + Printable(v);
     }},
    {"--heap", "--heap needs a number of bytes",
     [](HostOptions& o, const std::string& v) {
       // Both ends are allowed: 1024 and 16777216 pass, 1023 does not.
       const auto n = Number(v, 1024, 16 * 1024 * 1024);
       if (!n) return "--heap: not a size from 1024 to 16777216: " + Printable(v);
       o.heapBytes = static_cast<std::size_t>(*n);
       return std::string();
     }},
    {"--fullscreen", "",
     [](HostOptions& o, const std::string&) {
       o.fullscreen = true;
       return std::string();
     }},
    {"--scaling", "--scaling needs sharp, integer or stretch",
     [](HostOptions& o, const std::string& v) {
       // These words must match exactly, in lower case, unlike the section names of --open.
       if (v == "sharp") {
         o.scaling = Scaling::SharpBilinear;
       } else if (v == "integer") {
         o.scaling = Scaling::Integer;
       } else if (v == "stretch") {
         o.scaling = Scaling::Stretch;
       } else {
         return "--scaling: not sharp, integer or stretch: " + Printable(v);
       }
       return std::string();
     }},
    {"--scale", "--scale needs a number",
     [](HostOptions& o, const std::string& v) {
       // Zero is refused because HostOptions uses it for "largest that fits", the state when
       // --scale is not given.
       const auto n = Number(v, 1, 8);
       if (!n) return "--scale: not a number from 1 to 8: " + Printable(v);
       o.scale = static_cast<int>(*n);
       return std::string();
     }},
    {"--esc-wait", "--esc-wait needs a number of milliseconds",
     [](HostOptions& o, const std::string& v) {
       const auto n = Number(v, 0, 1000);
       if (!n) return "--esc-wait: not a number from 0 to 1000: " + Printable(v);
       o.escapeWaitMs = static_cast<int>(*n);
       return std::string();
     }},
    {"--terminal-output", "--terminal-output needs text, sixel, kitty or auto",
     [](HostOptions& o, const std::string& v) {
       if (v == "text") {
         o.terminalOutput = TerminalOutput::Text;
       } else if (v == "sixel") {
         o.terminalOutput = TerminalOutput::Sixel;
       } else if (v == "kitty") {
         o.terminalOutput = TerminalOutput::Kitty;
       } else if (v == "auto") {
         o.terminalOutput = TerminalOutput::Automatic;
       } else {
         return "--terminal-output: not text, sixel, kitty or auto: " + Printable(v);
       }
       return std::string();
     }},
    {"--open", "--open needs a section, as in --open artwork/2",
     [](HostOptions& o, const std::string& v) {
       // ParsePlace writes straight into the options and resets the entry, so a second --open
       // replaces the first whole: artwork/2 followed by reviews leaves section 3, entry 0.
       if (ParsePlace(v, o.openSection, o.openEntry)) return std::string();
       return "--open: not SECTION or SECTION/N (editorials, articles, reviews, interviews "
              "with N 1-6, artwork with N 1-4): " +
              Printable(v);
     }},
    {"--baud", "--baud needs a rate in bits a second",
     [](HostOptions& o, const std::string& v) {
       // ParseOptions later reads a baud of 0 as "not given", so kMinBaud has to stay above 0.
       const auto n = Number(v, kMinBaud, kMaxBaud);
       if (!n)
         return "--baud: not a rate from " + std::to_string(kMinBaud) + " to " +
                std::to_string(kMaxBaud) + ": " + Printable(v);
       o.baud = static_cast<int>(*n);
       return std::string();
     }},
    {"--help", "",
     [](HostOptions& o, const std::string&) {
       // Only sets a flag; the walk goes on, so a bad option after --help is still reported as an
       // error.
       o.help = true;
       return std::string();
     }},
    {"-h", "",
     [](HostOptions& o, const std::string&) {
       o.help = true;
       return std::string();
     }},
    {"--version", "",
     [](HostOptions& o, const std::string&) {
       o.version = true;
       return std::string();
     }},
};

// Searching backwards from position 0 can match only at the start. A bare "--" passes this test,
// while a word with a single dash does not.
bool IsOption(const std::string& argument) { return argument.rfind("--", 0) == 0; }

}  // namespace

// The first error ends the parse, and the result still carries the options taken until then, so
// `error` has to be checked before they are used. Among options that take a value, a repeated one
// keeps the later value.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& o = parsed.options;
  auto fail = [&](const std::string& why) {
    parsed.error = why;
    return parsed;
  };
  bool viewing = false;  // --view came: the arguments that are not options are its files
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // --name=VALUE and --name VALUE alike.
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Only names with two dashes are split, so a file called a=b.ans stays whole. The split is at
    // the first equals sign: --data=/x=y gives the value /x=y. Nothing after the sign still counts
    // as a value, an empty one.
    if (const std::size_t equals = name.find('='); IsOption(name) && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (viewing && !IsOption(name) && name != "-h") {
      o.viewFiles.push_back(name);  // after --view and other options: --view --baud 2400 a.ans
      continue;
    }
    if (name == "--view") {
      // The files up to the next option; after "--", every argument left is a file.
      viewing = true;
      // --view=a.ans b.ans shows both: the attached value comes first and the words after it
      // follow.
      if (value) o.viewFiles.push_back(*value);
      bool rest = false;
      // With "--view a.ans -- --b.ans" this takes a.ans, drops the "--" and then takes --b.ans as
      // a file. Once `rest` is set nothing stops the loop before the last argument, and a further
      // "--" is itself a file name.
      while (i + 1 < arguments.size() &&
             (rest || !IsOption(arguments[i + 1]) || arguments[i + 1] == "--")) {
        if (!rest && arguments[i + 1] == "--") {
          rest = true;
          ++i;
          continue;
        }
        o.viewFiles.push_back(arguments[++i]);
      }
      continue;
    }
    const Option* option = nullptr;
    for (const Option& candidate : kOptions)
      if (candidate.name == name) option = &candidate;
    // A plain word with no --view before it ends here too. The message quotes the argument as it
    // was typed, with any =VALUE.
    if (option == nullptr)
      return fail("unknown option: " + Printable(arguments[i]) + " (see korvan --help)");
    if (option->needs.empty()) {
      if (value) return fail(std::string(option->name) + " takes no value");
    } else if (!value) {
      if (i + 1 >= arguments.size()) return fail(std::string(option->needs));
      // The next word is the value even if it starts with two dashes. Moving `i` past it keeps the
      // loop from reading it again as an option.
      value = arguments[++i];
    }
    if (std::string why = option->apply(o, value.value_or("")); !why.empty()) return fail(why);
  }
  // Can be known only now: in "--view --baud 2400 a.ans" the file arrives after another option.
  if (viewing && o.viewFiles.empty()) return fail("--view needs at least one file");
  if (o.openSection != 0 && !o.viewFiles.empty()) return fail("choose one of --open and --view");
  if (o.baud != 0 && o.viewFiles.empty()) return fail("--baud needs --view");
  // Help and version leave before the front-end rules, so "--headless --help" needs no script.
  if (o.help || o.version) return parsed;
  if (o.frontend == FrontendKind::Headless && o.script.empty())
    return fail("--headless needs --script FILE");
  // Automatic is refused here as well: a script does not choose the headless front-end by itself.
  if (!o.script.empty() && o.frontend != FrontendKind::Headless)
    return fail("--script needs --headless");
  return parsed;
}

}  // namespace host
