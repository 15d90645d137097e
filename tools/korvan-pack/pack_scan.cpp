// SPDX-License-Identifier: MIT
#include "tools/korvan-pack/pack_scan.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "content/catalogue.h"
#include "platform/cp437.h"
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

constexpr std::string_view kTerminator = "xxkorvanxx";

// CP437 bytes as UTF-8, for quoting the pack's text.
std::string Printable(std::string_view text) { return Utf8OfCp437(text); }

// A line that a writer meant as the terminator but is not: the terminator but for blanks
// around it or the case of its letters. Gives the column of the first difference, else 0.
int NearTerminatorColumn(const std::string& line) {
  if (IsTerminator(line)) return 0;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return 0;
  const std::size_t last = line.find_last_not_of(" \t");
  const std::string_view core = std::string_view(line).substr(first, last - first + 1);
  if (core.size() != kTerminator.size()) return 0;
  for (std::size_t i = 0; i < core.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(core[i])) != kTerminator[i]) return 0;
  if (first > 0) return 1;
  for (std::size_t i = 0; i < core.size(); ++i)
    if (core[i] != kTerminator[i]) return static_cast<int>(i) + 1;
  return static_cast<int>(kTerminator.size()) + 1;  // blanks after it
}

std::string CodePoint(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// What a UTF-8 character in a pack becomes, and what to write instead.
std::string Utf8Message(char32_t cp, std::string_view bytes) {
  std::string shown;
  AppendUtf8(shown, cp);
  std::string message = "'" + shown + "' (" + CodePoint(cp) + ") is UTF-8: the reader reads code " +
                        "page 437 and shows its " + std::to_string(bytes.size()) + " bytes as '" +
                        Printable(bytes) + "'; ";
  const std::string_view standIn = PlainStandIn(cp);
  const std::optional<std::uint8_t> code = UnicodeToCp437(cp);
  if (!standIn.empty()) {
    const char quote = standIn.find('"') == std::string_view::npos ? '"' : '\'';
    return message + "write " + quote + std::string(standIn) + quote + " instead";
  }
  if (code && *code >= 128) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", *code);
    return message + "write the code page 437 byte " + std::to_string(*code) + " (" + hex +
           ") instead";
  }
  return message + "code page 437 has no such character";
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
    CheckUtf8();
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
      if (const int column = NearTerminatorColumn(line); column > 0) {
        const std::string why =
            column == 1 && (line[0] == ' ' || line[0] == '\t') ? "with a blank before it"
            : column > static_cast<int>(kTerminator.size())    ? "with a blank after it"
                                                               : "in upper case";
        Pend(lineNumber, column, Severity::kError,
             "\"" + Printable(line) + "\" " + why +
                 " is a body line, not the terminator line (exactly xxkorvanxx, lower case, "
                 "nothing around it): article " +
                 std::to_string(number) + " does not end here");
      }
      if (line.size() > static_cast<std::size_t>(kTextWidth))
        Pend(lineNumber, kTextWidth + 1, Severity::kWarning,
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
    bool high = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto code = static_cast<unsigned char>(line[i]);
      CheckControlByte(lineNumber, static_cast<int>(i) + 1, code);
      high = high || code >= 128;
    }
    if (high) highLines_.push_back({lineNumber, line});
    return line;
  }

  // A file whose every byte from 128 up belongs to a UTF-8 sequence was written as UTF-8:
  // each such character shows as one code page 437 character per byte. Reported at its
  // first one in each line, at the column an editor shows it in. A file with other bytes
  // from 128 up is code page 437 text and shows as written.
  void CheckUtf8() {
    if (highLines_.empty()) return;
    for (const auto& [lineNumber, line] : highLines_)
      for (std::size_t pos = 0; pos < line.size();)
        if (NextUtf8(line, pos) == 0xFFFD) return;
    for (const auto& [lineNumber, line] : highLines_) {
      int column = 0;
      int more = -1;
      char32_t first = 0;
      std::string_view bytes;
      for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t start = pos;
        const char32_t cp = NextUtf8(line, pos);
        if (more < 0) ++column;
        if (cp < 0x80) continue;
        if (++more == 0) {
          first = cp;
          bytes = std::string_view(line).substr(start, pos - start);
        }
      }
      std::string message = Utf8Message(first, bytes);
      if (more > 0)
        message += "; and " + std::to_string(more) + " more UTF-8 character" +
                   (more == 1 ? "" : "s") + " in this line";
      Report(lineNumber, column, Severity::kError, std::move(message));
    }
  }

  // Control codes in a line are shown as the glyphs of their codes, never acted on: a writer
  // who meant a tab, a backspace or a line feed sees something else. Each code is reported
  // at its first line only.
  void CheckControlByte(int lineNumber, int column, unsigned char code) {
    if ((code >= 32 && code != 127) || controlReported_[code]) return;
    controlReported_[code] = true;
    if (code == 10) {
      Report(lineNumber, column, Severity::kWarning,
             "byte 10 without a 13 before it; it does not end a line here (only 13 or 13 10 "
             "do) and shows as a glyph: Unix line ends (LF) must be CR LF");
      return;
    }
    Report(lineNumber, column, Severity::kWarning,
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
    Pend(lineNumber, width + 1, Severity::kWarning,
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
    Report(line, 0, severity, std::move(message));
  }
  void Report(int line, int column, Severity severity, std::string message) {
    scan_.findings.push_back({line + 1, column, severity, std::move(message)});
  }
  void Pend(int line, Severity severity, std::string message) {
    Pend(line, 0, severity, std::move(message));
  }
  void Pend(int line, int column, Severity severity, std::string message) {
    pending_.push_back({line + 1, column, severity, std::move(message)});
  }
  void Commit() {
    scan_.findings.insert(scan_.findings.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

  PackScan& scan_;
  std::vector<Finding> pending_;  // of the article being read
  bool allBlank_ = true;          // every line of the article so far is blank
  int headerLines_ = 0;
  std::array<bool, 128> controlReported_{};             // by code, once per file
  std::vector<std::pair<int, std::string>> highLines_;  // lines with bytes from 128 up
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
    const char* why = error == kErrorFileNotFound   ? ": no such file"
                      : error == kErrorPathNotFound ? ": no such folder"
                      : error == kErrorAccessDenied ? ": access denied, or not a regular file"
                                                    : "";
    scan.openError =
        std::string("cannot open") + why + " (DOS error " + std::to_string(error) + ")";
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
