// SPDX-License-Identifier: MIT
#include "tools/korvan-pack/pack_scan.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "content/catalogue.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace pack {
namespace {

constexpr std::uint8_t kScratchCapacity = 255;

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string Width(std::size_t length) {
  return length >= kScratchCapacity ? "at least 255" : std::to_string(length);
}

// Reads the pack line by line on the current machine, counting lines from 0.
class LineReader {
 public:
  explicit LineReader(TextFile& file) : file_(file) {}
  bool AtEnd() { return AtEndOfText(file_); }
  std::string Next() {
    char buffer[kScratchCapacity];
    const std::uint8_t length = ReadTextLine(file_, buffer, kScratchCapacity);
    ++next_;
    return std::string(buffer, length);
  }
  int next() const { return next_; }  // the number of the line Next reads

 private:
  TextFile& file_;
  int next_ = 0;
};

class Scanner {
 public:
  explicit Scanner(PackScan& scan) : scan_(scan) {}

  void Run(TextFile& file) {
    LineReader reader(file);
    if (reader.AtEnd()) {
      Report(0, Severity::kError, "the pack is empty; it must hold at least one article");
      return;
    }
    for (bool finished = false; !finished;) {
      ReadArticle(reader);
      finished = !scan_.articles.back().terminated || reader.AtEnd();
    }
    scan_.lines = reader.next();
    CheckLastArticle();
    CheckArticleCount();
    std::stable_sort(scan_.findings.begin(), scan_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }

 private:
  // One pass of the catalogue: three header lines, then body lines up to the terminator.
  // The end of the file is tested before every line, so a broken pack ends there.
  void ReadArticle(LineReader& reader) {
    Article article;
    article.startLine = reader.next();
    const int number = static_cast<int>(scan_.articles.size()) + 1;
    pending_.clear();
    allBlank_ = true;
    headerLines_ = 0;
    std::string* header[] = {&article.title, &article.author, &article.date};
    for (std::string* line : header) {
      if (reader.AtEnd()) break;
      *line = Read(reader);
      ++headerLines_;
    }
    CheckField(article.startLine, article.title, kMenuTitleWidth, "title",
               "the section menu shows");
    CheckField(article.startLine, article.title, kTitleFieldWidth, "title",
               "the reader's title field shows");
    CheckField(article.startLine + 1, article.author, kAuthorFieldWidth, "author",
               "the reader's author field shows");
    CheckField(article.startLine + 2, article.date, kDateFieldWidth, "date",
               "the reader's date field shows");

    std::size_t tooManyFinding = 0;
    while (!reader.AtEnd()) {
      const int lineNumber = reader.next();
      const std::string line = Read(reader);
      if (IsTerminator(line)) {
        article.terminated = true;
        break;
      }
      ++article.bodyLines;
      if (line.size() > static_cast<std::size_t>(kTextWidth))
        Pend(lineNumber, Severity::kWarning,
             "line is " + Width(line.size()) + " characters wide; the reader shows the first 76");
      if (article.bodyLines == kBodySlots + 1) {
        tooManyFinding = pending_.size();
        Pend(lineNumber, Severity::kError, "");
      }
    }
    if (article.bodyLines > kBodySlots)
      pending_[tooManyFinding].message =
          "article " + std::to_string(number) + " has " + std::to_string(article.bodyLines) +
          " body lines; the reader holds 199 and drops the rest from here";
    scan_.articles.push_back(article);
    // Findings of an article that turns out to be trailing content are replaced by one.
    if (article.terminated || scan_.articles.size() == 1) Commit();
  }

  std::string Read(LineReader& reader) {
    const int lineNumber = reader.next();
    std::string line = reader.Next();
    if (!IsBlank(line)) allBlank_ = false;
    for (const char c : line) CheckControlByte(lineNumber, static_cast<unsigned char>(c));
    return line;
  }

  // Control codes in a line are shown as the glyphs of their codes, never acted on: a writer
  // who meant a tab, a backspace or a line feed sees something else. Each code is reported
  // at its first line only.
  void CheckControlByte(int lineNumber, unsigned char code) {
    if ((code >= 32 && code != 127) || controlReported_[code]) return;
    controlReported_[code] = true;
    if (code == 10) {
      Report(lineNumber, Severity::kWarning,
             "byte 10 without a 13 before it; it does not end a line here (only 13 or 13 10 "
             "do) and shows as a glyph");
      return;
    }
    Report(lineNumber, Severity::kWarning,
           "byte " + std::to_string(code) + ControlName(code) +
               " shows as the glyph of its code, not as a control (reported once per file)");
  }

  static std::string ControlName(unsigned char code) {
    switch (code) {
      case 0:
        return " (null)";
      case 7:
        return " (bell)";
      case 8:
        return " (backspace)";
      case 9:
        return " (tab)";
      case 11:
        return " (vertical tab)";
      case 12:
        return " (form feed)";
      case 27:
        return " (escape)";
      case 127:
        return " (delete)";
      default:
        return "";
    }
  }

  void CheckField(int lineNumber, const std::string& text, int width, const char* field,
                  const char* shownBy) {
    if (text.size() <= static_cast<std::size_t>(width)) return;
    Pend(lineNumber, Severity::kWarning,
         std::string(field) + " is " + Width(text.size()) + " characters; " + shownBy +
             " the first " + std::to_string(width));
  }

  // The last article read has no terminator: a broken article, or lines after the last
  // terminator that the catalogue would take for one.
  void CheckLastArticle() {
    const Article& last = scan_.articles.back();
    if (last.terminated) return;
    const int number = static_cast<int>(scan_.articles.size());
    if (number > 1 && (allBlank_ || headerLines_ < 3)) {
      pending_.clear();
      Report(last.startLine, Severity::kError,
             "something follows the last terminator line; the file must end right after it "
             "(the menu would show one more entry)");
      return;
    }
    Commit();
    Report(last.startLine, Severity::kError,
           "article " + std::to_string(number) +
               " has no terminator line \"xxkorvanxx\" before the end of the file");
  }

  void CheckArticleCount() {
    const int count = static_cast<int>(scan_.articles.size());
    if (count <= kMenuEntries) return;
    Report(scan_.articles[kMenuEntries].startLine, Severity::kError,
           "article 7 of " + std::to_string(count) +
               " starts here; a section holds 6 articles, the rest are never shown");
  }

  void Report(int line, Severity severity, std::string message) {
    scan_.findings.push_back({line + 1, severity, std::move(message)});
  }
  void Pend(int line, Severity severity, std::string message) {
    pending_.push_back({line + 1, severity, std::move(message)});
  }
  void Commit() {
    scan_.findings.insert(scan_.findings.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

  PackScan& scan_;
  std::vector<Finding> pending_;  // of the article being read
  bool allBlank_ = true;          // every line of the article so far is blank
  int headerLines_ = 0;
  std::array<bool, 128> controlReported_{};  // by code, once per file
};

}  // namespace

PackScan ScanPack(const std::string& path) {
  PackScan scan;
  const std::filesystem::path file(path);
  pc::MachineSettings settings;
  settings.dataDirectory = file.has_parent_path() ? file.parent_path().string() : ".";
  pc::Machine machine(settings);
  pc::MachineScope scope(machine);
  TextFile pack;
  if (const std::uint16_t error = OpenTextFile(pack, file.filename().string()); error != 0) {
    scan.openError = "cannot open (DOS error " + std::to_string(error) + ")";
    return scan;
  }
  try {
    Scanner(scan).Run(pack);
    CloseTextFile(pack);
  } catch (const pc::ProgramStop& stop) {
    scan.openError = "read error " + std::to_string(stop.exitCode);
  }
  return scan;
}

}  // namespace pack
