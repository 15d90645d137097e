// SPDX-License-Identifier: MIT
// korvan-pack: checks article packs against the format the magazine reads, and lists what
// the catalogue will hold of them.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/file_sum.h"
#include "korvan/version.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "tools/korvan-pack/pack_scan.h"

namespace {

// Runs the two commands over article packs and prints their results. Run parses the arguments and
// hands the file list to Check or Stats, which scan one pack at a time through pack::ScanPack and
// go on to the next when one cannot be read. Their return value is the exit status, which main
// passes through FinishStandardStreams.
constexpr const char* kUsage =
    "usage: korvan-pack COMMAND [OPTIONS] FILE ...\n"
    "\n"
    "Commands:\n"
    "  check FILE ...    report every format rule each pack breaks, as FILE:LINE: lines\n"
    "                    (FILE:LINE:COLUMN: for one place in the line, both counted from\n"
    "                    1). Errors break the reading of the pack: more than 6 articles, a\n"
    "                    missing terminator line, anything after the last terminator\n"
    "                    line, more than 199 body lines, an empty pack; and a terminator\n"
    "                    with blanks or capitals (a body line), and UTF-8 text.\n"
    "                    Warnings are text cut when shown: body lines over 76 columns,\n"
    "                    titles over 20 characters (menu) or 33 (reader), authors over 32,\n"
    "                    dates over 13; and control bytes, shown as glyphs: a 10 without a\n"
    "                    13, any other code below 32, and 127.\n"
    "      --strict      count warnings as errors\n"
    "  stats FILE ...    list each pack's articles: entry, start line (counted from 0, as\n"
    "                    the catalogue stores it), body lines the reader holds, menu title\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "Exit status: 0 when every pack passes, 1 when one breaks a rule, 2 when a file cannot\n"
    "be read, the command line is wrong or standard output cannot be written.\n";

int Check(const std::vector<std::string>& files, bool strict) {
  int status = 0;
  for (const std::string& file : files) {
    const pack::PackScan scan = pack::ScanPack(file);
    if (!scan.openError.empty()) {
      std::printf("%s: %s\n", Printable(file).c_str(), scan.openError.c_str());
      // Status 2 outranks 1: it replaces an earlier 1 here, while the test at the end of the loop
      // sets 1 only over 0.
      status = 2;
      continue;
    }
    int errors = 0;
    int warnings = 0;
    for (const pack::Finding& finding : scan.findings) {
      const bool error = finding.severity == pack::Severity::kError;
      (error ? errors : warnings) += 1;
      // Appended, not ":" + ...: g++ 12 warns (-Wrestrict) on that form at -O2.
      std::string column;
      // Column 0 means the finding concerns the whole line, so the prefix is "FILE:12:"; a body
      // line that is too wide gives "FILE:12:77:".
      if (finding.column > 0) column.append(":").append(std::to_string(finding.column));
      std::printf("%s:%d%s: %s: %s\n", Printable(file).c_str(), finding.line, column.c_str(),
                  error ? "error" : "warning", finding.message.c_str());
    }
    std::printf("%s: %zu article%s, %d error%s, %d warning%s\n", Printable(file).c_str(),
                scan.articles.size(), scan.articles.size() == 1 ? "" : "s", errors,
                errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
    // With --strict, two warnings and no errors give status 1, though they are still printed and
    // counted as warnings.
    if ((errors > 0 || (strict && warnings > 0)) && status == 0) status = 1;
  }
  if (status == 0) std::printf("korvan-pack: %s\n", SumsRebuildHint().c_str());
  return status;
}

// Findings are not looked at here, so the status is 0 unless a file could not be read.
int Stats(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    const pack::PackScan scan = pack::ScanPack(file);
    if (!scan.openError.empty()) {
      std::printf("%s: %s\n", Printable(file).c_str(), scan.openError.c_str());
      status = 2;
      continue;
    }
    std::printf("%s: %zu article%s in %d lines\n", Printable(file).c_str(), scan.articles.size(),
                scan.articles.size() == 1 ? "" : "s", scan.lines);
    std::printf("  entry  start  lines  title\n");
    int entry = 0;
    for (const pack::Article& article : scan.articles) {
      ++entry;
      std::string notes;
      // The lines column shows what the reader holds; an article with 210 body lines gets the note
      // "(210 in the file)" beside it.
      if (article.bodyLines > pack::kBodySlots)
        notes += "  (" + std::to_string(article.bodyLines) + " in the file)";
      if (!article.terminated) notes += "  (no terminator)";
      if (entry > pack::kMenuEntries) notes += "  (not in the menu)";
      std::printf(
          "  %5d  %5d  %5d  %s%s\n", entry, article.startLine, pack::HeldLines(article.bodyLines),
          Utf8OfCp437(article.title.substr(0, pack::kMenuTitleWidth)).c_str(), notes.c_str());
    }
  }
  return status;
}

// Goes to standard error with status 2, unlike --help, which prints the same text to standard
// output with status 0.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Run(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Counts only as the sole argument; followed by a file name, it is taken for a command and
  // reported as unknown.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("korvan-pack " KORVAN_VERSION);
    return 0;
  }
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  bool strict = false;
  std::vector<std::string> files;
  // Options and files may be mixed in any order after the command. The first --help or unknown
  // option ends the run before any pack is opened.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // For any command but check, --strict falls through to the unknown option message.
    if (arg == "--strict" && command == "check") {
      strict = true;
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fprintf(stderr, "korvan-pack: unknown option %s\n", Printable(arg).c_str());
      return Usage();
    } else {
      // A lone "-" ends up here as a file name; a file whose name starts with a dash needs a path
      // in front, such as ./-a.
      files.push_back(arg);
    }
  }
  // Still needed after the count above: "check --strict" has enough arguments but names no file.
  if (files.empty()) return Usage();
  if (command == "check") return Check(files, strict);
  if (command == "stats") return Stats(files);
  std::fprintf(stderr, "korvan-pack: unknown command %s\n", Printable(command).c_str());
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // Run has finished printing before this call starts, so the streams are finished after the last
  // output and the status can still change if writing failed.
  return files::FinishStandardStreams(Run(argc, argv), "korvan-pack");
}
