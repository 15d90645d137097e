// SPDX-License-Identifier: MIT
#include "tools/artfile/kvs_art.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/input_file.h"
#include "platform/printable.h"

namespace {

// Turns .kvs text into an ArtPiece that fits an art record. ReadArtKvs loads the file and passes
// its text to ParseArtKvs, which takes the row count from the line FindHeader picks and refuses a
// bad one. Only then does formats::ParseKvs read the whole text, and its cells are copied out row
// by row.
struct Header {
  int number = 1;         // of the line
  std::string_view text;  // the line, without a CR
};

// The header line: the first that is neither a comment nor blank.
Header FindHeader(std::string_view text) {
  Header header;
  // The number goes up after each skipped line but not on the break, so two comment lines before
  // the header give 3.
  for (std::size_t pos = 0; pos < text.size(); ++header.number) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first test also rejects an empty line, on which front() would be undefined.
    if (line.find_first_not_of(" \t") != std::string_view::npos && line.front() != '#') {
      header.text = line;
      break;
    }
    pos = end + 1;
  }
  return header;
}

}  // namespace

ArtPiece ParseArtKvs(std::string_view text, const std::string& fileName) {
  // The height first, before rows that an art record could not hold are read.
  const Header header = FindHeader(text);
  const std::string_view prefix = "kvs 80x";
  // Stays 0 when the prefix is missing or the digits are unreadable or overflow. Both range checks
  // then let it through, and ParseKvs judges the header.
  int rows = 0;
  if (header.text.substr(0, prefix.size()) == prefix) {
    const std::string_view digits = header.text.substr(prefix.size());
    std::from_chars(digits.data(), digits.data() + digits.size(), rows);
  }
  const std::string where = fileName + ":" + std::to_string(header.number) + ": ";
  if (rows > kArtMaxRows)
    throw KvsError(where + "piece has " + std::to_string(rows) + " rows; an art record holds " +
                   std::to_string(kArtMaxRows));
  if (rows > 0 && rows < kArtMinRows)
    throw KvsError(where + "piece has " + std::to_string(rows) + " rows; at least " +
                   std::to_string(kArtMinRows) + " needed");
  const formats::KvsImage image = formats::ParseKvs(
      fileName, std::string(text), {.height = 0, .allowUnwritten = false, .allowReserved = false});
  ArtPiece piece;
  piece.rows = image.height;
  piece.cells.resize(static_cast<std::size_t>(piece.rows * kArtColumns));
  for (int row = 1; row <= piece.rows; ++row) {
    for (int column = 1; column <= kArtColumns; ++column) {
      // From 1-based to 0-based: column 1 of row 2 is index 80.
      ArtCell& cell = piece.cells[static_cast<std::size_t>((row - 1) * kArtColumns + column - 1)];
      cell.code = image.Char(column, row);
      cell.attribute = image.Attr(column, row);
    }
  }
  return piece;
}

ArtPiece ReadArtKvs(const std::string& path) {
  std::string why;
  const std::string text = files::ReadRegularText(path, files::kMostInputBytes, why);
  // The test is on `why`, as empty text alone could also come from an empty file.
  if (!why.empty()) throw KvsError(Printable(path) + ": " + why);
  return ParseArtKvs(text, path);
}
