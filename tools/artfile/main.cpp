// SPDX-License-Identifier: MIT
// korvan-artfile: builds the magazine's art file from its .kvs sources, and moves sources and
// fonts to and from the art scene's formats (formats/scene_file.h; PSF2, .F16).
//
//   korvan-artfile COMMAND ...   (see --help: build, rows, export, import, preview,
//                                 font-export, font-import)
//
// Output depends on the sources only, so a rebuild is byte-identical.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/file_sum.h"
#include "formats/scene_file.h"
#include "korvan/version.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "tools/artfile/art_record.h"
#include "tools/artfile/kvs_art.h"
#include "tools/artfile/scene_commands.h"

namespace {

// Runs one command per call and returns its exit status. ParseOptions first splits the arguments
// into operands and options; Run then picks the command by its name and operand count. It handles
// build and rows with the art record code and hands the others, with their options where they take
// any, to the scene commands. A command line that fits nothing ends in Usage with status 2. This
// constant fixes both the number of sources build demands and the space it reserves.
constexpr int kPieceCount = 4;

// The endings of the formats korvan reads (or only writes), as "a|b|c".
std::string Endings(bool writtenOnly) {
  std::string text;
  // The separator goes before each ending except the first, when the text is still empty.
  for (const std::string& ending : formats::SceneEndings(writtenOnly))
    text += (text.empty() ? "" : "|") + ending;
  return text;
}

// The endings of the formats that carry a font, as "a, b, c".
std::string FontEndings() {
  std::string text;
  // Lists only formats that can be both written and given a font, each by its first extension,
  // with the dot added here.
  for (const formats::SceneFormatInfo& info : formats::kSceneFormats)
    if (info.written && info.carriesFont)
      text += (text.empty() ? "." : ", .") + std::string(info.extensions[0]);
  return text;
}

std::string UsageText() {
  // The lists of endings come from the format table, so the help follows when a format is added.
  // Export shows the written formats and import the ones that can be read.
  return "usage: korvan-artfile COMMAND ...\n"
         "\n"
         "Commands:\n"
         "  build OUT.DAT a.kvs b.kvs c.kvs d.kvs   write the art file's four records\n"
         "  rows FILE.kvs                           print the piece's height\n"
         "  export SOURCE.kvs OUT                   the source in an art-scene format, with a\n"
         "                                          SAUCE record from its comments; OUT ends in\n"
         "                                          " +
         Endings(true) +
         "\n"
         "      --font N|FILE     " +
         FontEndings() +
         ": the font it carries: 1-5 the magazine's,\n"
         "                        or a .bdf, .psf or .f16 file (default: the system font)\n"
         "      --title T  --author A  --group G  --date CCYYMMDD   SAUCE fields\n"
         "  import IN OUT.kvs                       an art-scene file as a source; IN ends in\n"
         "                                          " +
         Endings(false) +
         "\n"
         "      --columns N       width of a file whose SAUCE record gives none\n"
         "      --blanks          cells the file never writes become blanks, not '.'\n"
         "  preview SOURCE OUT.png                  all rows of a .kvs or art-scene file\n"
         "                                          through the magazine's renderer\n"
         "      --font N|FILE     as for export (default: the file's own, else the system\n"
         "                        font)\n"
         "      --columns N       as for import\n"
         "  font-export FONT.bdf OUT.psf|.f16       a font as PSF2 or raw 8x16\n"
         "  font-import IN.psf|.f16 OUT.bdf         a PSF1, PSF2 or raw 8x16 font as BDF\n"
         "      --name NAME       the BDF family name (default: Imported)\n"
         "  --help                                  this text\n"
         "  --version                               the version\n"
         "\n"
         "An option's value follows a blank or an equals sign (--font 3, --font=3). Outputs\n"
         "are written whole or not at all, and only over a regular file (a link, device, FIFO\n"
         "or directory there is refused and left as it is); build, import, preview and\n"
         "font-import take - for standard output.\n"
         "\n"
         "Exit status: 0 on success, 1 when a source is malformed (FILE:LINE[:COLUMN]: message)\n"
         "or cannot be read, or the output cannot be written, 2 when the command line is wrong\n"
         "or standard output or error cannot be written.\n";
}

// Returns the status so that a caller can print the help and leave in one statement.
int Usage() {
  std::cerr << UsageText();
  return 2;
}

// All sources are parsed before the output is touched. A KvsError from any of them passes through
// to Run, and nothing is written.
int Build(const std::string& outPath, const std::vector<std::string>& sources) {
  std::vector<std::uint8_t> file;
  file.reserve(kArtRecordBytes * kPieceCount);
  // Records follow the order of the arguments, 24000 bytes each, so the third source starts at
  // byte 48000.
  for (const std::string& source : sources) AppendArtRecord(ReadArtKvs(source), file);

  std::string why;
  // Passed with its size, because the records contain zero bytes that would end a plain C string.
  if (!files::WriteFile(outPath, {reinterpret_cast<const char*>(file.data()), file.size()}, why)) {
    std::cerr << "korvan-artfile: " << Printable(outPath) << ": cannot write: " << why << "\n";
    return 1;
  }
  // The art file itself may go to standard output; the reminder then goes to standard error.
  (outPath == "-" ? std::cerr : std::cout)
      << "wrote " << Printable(outPath) << "; " << SumsRebuildHint() << "\n";
  return 0;
}

// Splits the arguments into operands and options (--opt VALUE or --opt=VALUE); false, with
// a message, on an unknown or incomplete option.
bool ParseOptions(const std::vector<std::string>& args, std::vector<std::string>& operands,
                  SceneOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    // Only a leading "--" marks an option, so a single "-" for standard output stays an operand.
    if (a.rfind("--", 0) != 0) {
      operands.push_back(a);
      continue;
    }
    std::optional<std::string> given;
    // Splits at the first equals sign: "--title=a=b" gives the value "a=b". "--title=" gives an
    // empty value, which still counts as given and doesn't take the next argument.
    if (const std::size_t equals = a.find('='); equals != std::string::npos) {
      given = a.substr(equals + 1);
      a.resize(equals);
    }
    // The one option without a value. "--blanks=x" doesn't match here and is refused as unknown
    // further down.
    if (a == "--blanks" && !given) {
      options.blanks = true;
      continue;
    }
    if (!given && i + 1 >= args.size()) {
      std::cerr << "korvan-artfile: " << Printable(a) << " needs a value\n";
      return false;
    }
    // Stepping `i` keeps the value from being read again as an operand. The next argument is taken
    // as it is, even when it starts with "--".
    const std::string value = given ? *given : args[++i];
    if (a == "--font") {
      options.font = value;
    } else if (a == "--title") {
      options.title = value;
    } else if (a == "--author") {
      options.author = value;
    } else if (a == "--group") {
      options.group = value;
    } else if (a == "--date") {
      options.date = value;
    } else if (a == "--name") {
      options.name = value;
    } else if (a == "--columns") {
      // With at most four digits, stoi can neither throw nor overflow. Anything else becomes 0,
      // which the range test refuses along with 1001 and above.
      const bool digits = !value.empty() && value.size() <= 4 &&
                          value.find_first_not_of("0123456789") == std::string::npos;
      options.columns = digits ? std::stoi(value) : 0;
      if (options.columns < 1 || options.columns > 1000) {
        std::cerr << "korvan-artfile: --columns takes a width from 1 to 1000, not "
                  << Printable(value) << "\n";
        return false;
      }
    } else {
      std::cerr << "korvan-artfile: unknown option " << Printable(args[i]) << "\n";
      return false;
    }
  }
  return true;
}

int Run(const std::vector<std::string>& args) {
  // Recognised only as the sole argument, before ParseOptions, which doesn't know these names.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << UsageText();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "korvan-artfile " KORVAN_VERSION "\n";
    return 0;
  }
  std::vector<std::string> operands;
  SceneOptions options;
  // Operands are empty when no command was given. After a ParseOptions failure the help follows
  // its message.
  if (!ParseOptions(args, operands, options) || operands.empty()) return Usage();
  const std::string& command = operands[0];
  // The operands without the command's own name.
  const std::size_t count = operands.size() - 1;
  try {
    // One output and four sources, so exactly five operands.
    if (command == "build" && count == 1 + kPieceCount)
      return Build(operands[1], {operands.begin() + 2, operands.end()});
    if (command == "rows" && count == 1) {
      std::cout << ReadArtKvs(operands[1]).rows << '\n';
      return 0;
    }
  } catch (const KvsError& error) {
    // The message already names the file, so no program name is put before it.
    std::cerr << error.what() << '\n';
    return 1;
  }
  // A build or rows with the wrong number of operands also gets this far, matches nothing and
  // falls through to Usage.
  if (count == 2) {
    if (command == "export") return ExportScene(operands[1], operands[2], options);
    if (command == "import") return ImportScene(operands[1], operands[2], options);
    if (command == "preview") return PreviewScene(operands[1], operands[2], options);
    if (command == "font-export") return ExportFont(operands[1], operands[2]);
    if (command == "font-import") return ImportFont(operands[1], operands[2], options);
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program name. With no arguments the vector is empty, and Run answers with the
  // help and status 2.
  return files::FinishStandardStreams(Run({argv + 1, argv + argc}), "korvan-artfile");
}
