// SPDX-License-Identifier: MIT
// Reading an article pack the way the magazine reads it, and the format rules it must meet.
//
// Lines are read with the program's own text-file reading: byte 13 ends a line and a 10 right
// after it belongs to that line end, a 10 alone is a character, and byte 26 ends the file.
// Articles follow one another as the catalogue finds them: three header lines, body lines up
// to the exact line "xxkorvanxx", then the next article unless the file has ended.
//
// Beyond the format, the mistakes a writer's editor makes are reported at the line (and
// column) where they are: a terminator line with blanks around it or in upper case, which is
// a body line, and UTF-8 text in a file whose every byte from 128 up is UTF-8 (the reader
// shows each byte as a code page 437 character).
#pragma once

#include <string>
#include <vector>

namespace pack {

// What the program holds of a pack and of each article.
constexpr int kMenuEntries = 6;       // catalogue entries per section
constexpr int kBodySlots = 199;       // body lines the reader holds
constexpr int kMenuTitleWidth = 20;   // the section menu's title
constexpr int kTextWidth = 76;        // the reader's text window
constexpr int kTitleFieldWidth = 33;  // the reader's header fields
constexpr int kAuthorFieldWidth = 32;
constexpr int kDateFieldWidth = 13;

enum class Severity { kWarning, kError };

struct Finding {
  int line = 0;    // 1-based, as editors count
  int column = 0;  // 1-based, in characters; 0 when the finding is about the whole line
  Severity severity = Severity::kError;
  std::string message;  // UTF-8
};

struct Article {
  int startLine = 0;  // 0-based, as the catalogue stores it
  std::string title;  // up to 255 characters, CP437 bytes
  std::string author;
  std::string date;
  int bodyLines = 0;  // in the file
  bool terminated = false;
};

struct PackScan {
  std::string openError;  // set when the file could not be opened or read
  std::vector<Article> articles;
  std::vector<Finding> findings;  // in line order
  int lines = 0;                  // lines read, terminators included
};

// Reads the pack at `path` and checks it against every rule.
PackScan ScanPack(const std::string& path);

// Body lines the reader will hold for an article with `bodyLines` lines.
inline int HeldLines(int bodyLines) { return bodyLines < kBodySlots ? bodyLines : kBodySlots; }

}  // namespace pack
