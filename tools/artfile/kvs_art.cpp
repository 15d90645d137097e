// SPDX-License-Identifier: MIT
#include "tools/artfile/kvs_art.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "platform/cp437.h"
#include "platform/input_file.h"
#include "platform/printable.h"

namespace {

// Walks the source line by line, remembering the line number for messages.
struct LineReader {
  std::string_view text;
  std::string fileName;
  std::size_t pos = 0;
  int lineNumber = 0;

  std::optional<std::string_view> Next() {
    if (pos >= text.size()) return std::nullopt;
    const std::size_t end = text.find('\n', pos);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(pos, stop - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    return line;
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw KvsError(fileName + ":" + std::to_string(lineNumber) + ": " + message);
  }
};

bool IsReservedCode(std::uint8_t code) {
  return code == 198 || code == 199 || (code >= 211 && code <= 218);
}

// Skips comment and empty lines; returns the next line that is neither.
std::optional<std::string_view> NextContentLine(LineReader& reader) {
  while (auto line = reader.Next())
    if (!line->empty() && line->front() != '#') return line;
  return std::nullopt;
}

void ExpectLayerName(LineReader& reader, std::string_view name) {
  const auto line = NextContentLine(reader);
  if (!line) reader.Fail("missing layer '" + std::string(name) + "'");
  if (*line != name) reader.Fail("expected '" + std::string(name) + "'");
}

// Returns the 80 cells of a layer line, after checking the closing '|'.
std::string_view LayerLine(LineReader& reader, std::string_view layer, int row, int rows) {
  const auto line = reader.Next();
  if (!line)
    reader.Fail(std::string(layer) + " layer ends after " + std::to_string(row) + " of " +
                std::to_string(rows) + " rows");
  if (!line->empty() && line->back() == '\r') reader.Fail("carriage return in line");
  return *line;
}

void ReadCharLayer(LineReader& reader, ArtPiece& piece) {
  ExpectLayerName(reader, "chars:");
  for (int row = 0; row < piece.rows; ++row) {
    const std::string_view line = LayerLine(reader, "chars", row, piece.rows);
    std::size_t pos = 0;
    for (int column = 0; column < kArtColumns; ++column) {
      if (pos >= line.size())
        reader.Fail("chars line has " + std::to_string(column) + " cells, expected 80");
      const char32_t cp = NextUtf8(line, pos);
      const auto code = UnicodeToCp437(cp);
      if (!code)
        reader.Fail("column " + std::to_string(column + 1) +
                    ": character not in code page 437 (or invalid UTF-8)");
      if (IsReservedCode(*code))
        reader.Fail("column " + std::to_string(column + 1) + ": code " + std::to_string(*code) +
                    " is reserved for the program's own glyphs");
      piece.cells[static_cast<std::size_t>(row * kArtColumns + column)].code = *code;
    }
    if (line.substr(pos) != "|") reader.Fail("chars line must end with '|' after 80 cells");
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the fg or bg layer; `shift` places the digit in the attribute byte.
void ReadColourLayer(LineReader& reader, ArtPiece& piece, std::string_view layer, int shift) {
  ExpectLayerName(reader, std::string(layer) + ":");
  for (int row = 0; row < piece.rows; ++row) {
    const std::string_view line = LayerLine(reader, layer, row, piece.rows);
    if (line.size() != kArtColumns + 1 || line.back() != '|')
      reader.Fail(std::string(layer) + " line must be 80 digits followed by '|'");
    for (int column = 0; column < kArtColumns; ++column) {
      const int digit = HexDigit(line[static_cast<std::size_t>(column)]);
      if (digit < 0)
        reader.Fail("column " + std::to_string(column + 1) + ": expected a digit 0-9 or A-F");
      auto& cell = piece.cells[static_cast<std::size_t>(row * kArtColumns + column)];
      cell.attribute = static_cast<std::uint8_t>(cell.attribute | (digit << shift));
    }
  }
}

void ReadHeader(LineReader& reader, ArtPiece& piece) {
  const auto line = NextContentLine(reader);
  if (!line) reader.Fail("empty file, expected 'kvs 80xH'");
  const std::string_view prefix = "kvs 80x";
  if (line->substr(0, prefix.size()) != prefix) reader.Fail("expected header 'kvs 80xH'");
  const std::string_view digits = line->substr(prefix.size());
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(first, last, piece.rows);
  if (digits.empty() || error != std::errc{} || end != last || digits.front() == '0')
    reader.Fail("bad height in header");
  if (piece.rows > kArtMaxRows)
    reader.Fail("piece has " + std::to_string(piece.rows) + " rows; an art record holds " +
                std::to_string(kArtMaxRows));
  if (piece.rows < kArtMinRows)
    reader.Fail("piece has " + std::to_string(piece.rows) + " rows; at least " +
                std::to_string(kArtMinRows) + " needed");
  piece.cells.assign(static_cast<std::size_t>(piece.rows * kArtColumns), ArtCell{});
}

}  // namespace

ArtPiece ParseArtKvs(std::string_view text, const std::string& fileName) {
  LineReader reader{text, fileName};
  ArtPiece piece;
  ReadHeader(reader, piece);
  ReadCharLayer(reader, piece);
  ReadColourLayer(reader, piece, "fg", 0);
  ReadColourLayer(reader, piece, "bg", 4);
  while (const auto line = reader.Next())
    if (!line->empty()) reader.Fail("unexpected text after the bg layer");
  return piece;
}

ArtPiece ReadArtKvs(const std::string& path) {
  std::string why;
  const std::string text = files::ReadRegularText(path, files::kMostInputBytes, why);
  if (!why.empty()) throw KvsError(Printable(path) + ": cannot read: " + why);
  return ParseArtKvs(text, path);
}
