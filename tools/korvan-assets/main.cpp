// SPDX-License-Identifier: MIT
// korvan-assets: lists, exports and previews the built-in resources, and converts between
// crunched streams and raw 4000-byte screens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "formats/bin.h"
#include "formats/scene_file.h"
#include "korvan/version.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "resources/crunch_codec.h"
#include "tools/korvan-assets/preview.h"
#include "tools/korvan-assets/resource_table.h"
#include "tools/korvan-assets/scene_export.h"

namespace {

// A crunched stream's length is a 16-bit number.
constexpr std::size_t kMostStreamBytes = 0xFFFF;

// The endings of the formats korvan writes, and of those among them that carry a font.
std::string Endings(bool withFontOnly) {
  std::string text;
  // Only the first extension of a format is listed, even if it has others. The separator goes in
  // front of each ending but the first, so an empty table gives an empty text.
  for (const formats::SceneFormatInfo& info : formats::kSceneFormats)
    if (info.written && (info.carriesFont || !withFontOnly))
      text += (text.empty() ? "." : ", .") + std::string(info.extensions[0]);
  return text;
}

// Built at run time because the lists of endings come from the format table: a format added there
// appears in the help by itself. The same text serves --help on standard output and Usage on
// standard error.
std::string UsageText() {
  return "usage: korvan-assets COMMAND ...\n"
         "\n"
         "Commands:\n"
         "  list                      each built-in resource's name and size in bytes\n"
         "  export NAME FILE          write a resource's raw bytes to FILE, or by FILE's ending\n"
         "                            a screen, banner or the font box in an art scene's format\n"
         "                            (" +
         Endings(false) +
         ") with SAUCE,\n"
         "                            or a font as PSF2 or raw 8x16, .psf or .f16\n"
         "      --font N              " +
         Endings(true) +
         ": carry font N (1-5), not the system font\n"
         "  preview NAME FILE.png     render a resource through the magazine's renderer:\n"
         "                            screens over a cleared screen, banners on rows 11-22 of\n"
         "                            the main menu, the font box over the main menu, the logo on\n"
         "                            the end screen, a font as a chart of its 256 codes\n"
         "      --font N              first load font N (1-5) over the system shapes\n"
         "  uncrunch IN OUT           decode any crunched stream onto 80x25 blanks in attribute\n"
         "                            0x07 and write the screen as a .BIN with a SAUCE record\n"
         "  crunch IN OUT             encode an 80x25 .BIN screen (4000 bytes, and a SAUCE record\n"
         "                            if it has one) as a crunched stream that writes every cell\n"
         "                            exactly\n"
         "      --trim                leave row tails of blanks in attribute 0x07 unwritten\n"
         "                            (uncrunch gives the same screen back)\n"
         "  --help                    this text\n"
         "  --version                 the version\n"
         "\n"
         "An option's value follows a blank or an equals sign (--font 2, --font=2). Outputs are\n"
         "written whole or not at all, and only over a regular file; export, uncrunch and crunch\n"
         "take - for standard output.\n";
}

// The bytes of a regular file of at most `limit` bytes; false with a message printed.
bool ReadInput(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  // An unreadable file and one over the limit are told apart, and both are refused, so callers do
  // not work on the first part of a longer file.
  const files::FileBytes file = files::ReadRegularFile(path, limit);
  if (!file.read) {
    std::cerr << "korvan-assets: " << Printable(path) << ": " << files::Failure(file) << "\n";
    return false;
  }
  if (file.cut) {
    std::cerr << "korvan-assets: " << Printable(path) << ": larger than " << limit << " bytes\n";
    return false;
  }
  // Reached only after both checks, so `bytes` is unchanged on failure.
  bytes.assign(file.bytes.begin(), file.bytes.end());
  return true;
}

// Writes `bytes` to `path` ("-": standard output) the one safe way; false with a message.
bool WriteOutput(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string why;
  // The length is passed along with the pointer because the data is binary and may contain zero
  // bytes.
  if (files::WriteFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why))
    return true;
  std::cerr << "korvan-assets: " << Printable(path) << ": cannot write: " << why << "\n";
  return false;
}

// Returns the exit status so callers can write `return Fail(...)`. Status 1 means the work failed;
// a command line that cannot be matched to a command gives 2 through Usage.
int Fail(const std::string& message) {
  std::cerr << "korvan-assets: " << message << "\n";
  return 1;
}

int Usage() {
  std::cerr << UsageText();
  return 2;
}

// Prints the message itself when the name is unknown, so callers that get null only have to return
// 1.
const ResourceEntry* Lookup(const std::string& name) {
  const ResourceEntry* entry = FindResource(name);
  if (entry == nullptr)
    std::cerr << "korvan-assets: no resource named " << Printable(name) << " (see list)\n";
  return entry;
}

int List() {
  for (const ResourceEntry& e : ResourceTable())
    std::cout << e.name << " " << e.bytes.size() << "\n";
  return 0;
}

int Export(const std::string& name, const std::string& path, int font) {
  const ResourceEntry* e = Lookup(name);
  if (e == nullptr) return 1;
  // The raw bytes are the output unless the file name has a scene format's ending; then
  // SceneFileOf is given `bytes` to work on before they are written. `font` matters only in that
  // case.
  std::vector<std::uint8_t> bytes(e->bytes.begin(), e->bytes.end());
  std::string error;
  if (IsSceneFileName(path) && !SceneFileOf(*e, path, font, bytes, error)) return Fail(error);
  return WriteOutput(path, bytes) ? 0 : 1;
}

int Preview(const std::string& name, const std::string& path, int font) {
  const ResourceEntry* e = Lookup(name);
  if (e == nullptr) return 1;
  std::string error;
  if (!WritePreview(*e, font, path, error)) return Fail(error);
  return 0;
}

int Uncrunch(const std::string& in, const std::string& out) {
  std::vector<std::uint8_t> stream;
  if (!ReadInput(in, kMostStreamBytes, stream)) return 1;
  ScreenImage screen{};
  // A screen holds character and attribute bytes in turn, hence the step of 2. Cells that the
  // stream leaves unwritten keep this fill, and Crunch relies on it for --trim: the 0x07 here and
  // the clearedAttribute there must stay the same.
  for (std::size_t i = 0; i < screen.size(); i += 2) {
    screen[i] = ' ';
    screen[i + 1] = 0x07;
  }
  // The cast to 16 bits loses nothing, because ReadInput refused streams longer than
  // kMostStreamBytes.
  DecodeCrunchedImage(stream.data(), static_cast<std::uint16_t>(stream.size()), screen);
  formats::Picture picture;
  // The picture is sized to one screen so that the loop stays inside `screen`: cell i takes bytes
  // 2i and 2i + 1, so cell 81 takes bytes 162 and 163.
  picture.Resize(kScreenRows, formats::Cell{});
  for (std::size_t i = 0; i < picture.cells.size(); ++i)
    picture.cells[i] = {screen[2 * i], screen[2 * i + 1]};
  return WriteOutput(out, formats::WriteBin(picture)) ? 0 : 1;
}

int Crunch(const std::string& in, const std::string& out, bool trim) {
  std::vector<std::uint8_t> bytes;
  if (!ReadInput(in, files::kMostInputBytes, bytes)) return 1;
  // The SAUCE record is split off before the size check, so that a screen with a record still
  // counts as exactly one screen.
  const formats::SauceSplit split = formats::SplitSauce(bytes);
  if (split.data.size() != kScreenBytes) {
    return Fail(Printable(in) + ": a screen is " + std::to_string(kScreenBytes) +
                " bytes, this file has " + std::to_string(split.data.size()) +
                (split.sauce ? " before its SAUCE record" : ""));
  }
  ScreenImage screen{};
  // The check above made the sizes equal, so the copy fills the fixed array exactly.
  std::copy(split.data.begin(), split.data.end(), screen.begin());
  // Each row is given its full width, so the widths cut nothing off; leaving out row tails is up
  // to the options alone.
  RowWidths all;
  all.fill(kScreenColumns);
  CrunchOptions options;
  // Left unset without --trim. The value is the attribute Uncrunch fills the screen with before
  // decoding, which is why the omitted tails come back unchanged.
  if (trim) options.clearedAttribute = 0x07;
  const std::vector<std::uint8_t> stream = CrunchScreen(screen, all, options);
  // Returning here keeps the size line from being printed for a stream that was not written.
  if (!WriteOutput(out, stream)) return 1;
  // The size goes to standard error when the stream itself goes to standard output.
  (out == "-" ? std::cerr : std::cout) << stream.size() << " bytes\n";
  return 0;
}

// Options and operands may come in any order: the loop handles options as it meets them and
// gathers the rest, and the command is chosen only after the whole line has been read. An error,
// --help or --version ends the run at once, before any command starts. `font` stays 0 when no
// --font is given.
int Run(const std::vector<std::string>& args) {
  int font = 0;
  bool trim = false;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // --opt=VALUE and --opt VALUE alike.
    std::string arg = args[i];
    std::optional<std::string> value;
    // Only arguments starting with "--" are split, so a file name containing an equals sign stays
    // whole. "--font=2" becomes "--font" with the value "2"; "--font=" has an empty value, which
    // is not the same as none.
    if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != arg.npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    }
    // Prefers the attached value. Otherwise it takes the next argument and advances `i`, so the
    // loop does not see that argument again as an operand. Call it only for options that need a
    // value.
    const auto takeValue = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << UsageText();
      return 0;
    } else if (arg == "--version") {
      std::cout << "korvan-assets " KORVAN_VERSION "\n";
      return 0;
    } else if (arg == "--font") {
      const std::optional<std::string> number = takeValue();
      if (!number) return Fail("--font needs a font number from 1 to 5");
      // The length is tested first, so the character is read only when there is exactly one. "12",
      // "05" and an empty value are all refused.
      if (number->size() != 1 || (*number)[0] < '1' || (*number)[0] > '5')
        return Fail("--font takes a font number from 1 to 5, not " + Printable(*number));
      font = (*number)[0] - '0';
    } else if (arg == "--trim" && !value) {
      // "--trim=1" does not get here: an attached value sends it on to the unknown option branch.
      trim = true;
    } else if (arg.rfind("--", 0) == 0) {
      // Prints args[i], not `arg`, so the message shows the option as typed, including any
      // "=VALUE" cut off above.
      std::cerr << "korvan-assets: unknown option " << Printable(args[i]) << "\n";
      return Usage();
    } else {
      // A single "-" lands here too, which is how standard output reaches the commands as a file
      // name.
      positional.push_back(arg);
    }
  }
  // Must come before positional[0] is used; options alone name no command.
  if (positional.empty()) return Usage();
  const std::string& command = positional[0];
  // The command word itself is not counted. Each command needs its exact number of operands, and a
  // missing or extra one falls through to Usage.
  const std::size_t operands = positional.size() - 1;
  if (command == "list" && operands == 0) return List();
  if (command == "export" && operands == 2) return Export(positional[1], positional[2], font);
  if (command == "preview" && operands == 2) return Preview(positional[1], positional[2], font);
  if (command == "uncrunch" && operands == 2) return Uncrunch(positional[1], positional[2]);
  if (command == "crunch" && operands == 2) return Crunch(positional[1], positional[2], trim);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // The braces build the vector from a pair of pointers into argv, starting after the program
  // name, so args[0] in Run is the first real argument.
  return files::FinishStandardStreams(Run({argv + 1, argv + argc}), "korvan-assets");
}
