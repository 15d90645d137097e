// SPDX-License-Identifier: MIT
#include "host/headless/dump.h"

#include <charconv>
#include <cstdio>

#include "platform/cp437.h"
#include "render/colour_numbers.h"

namespace headless {

namespace {

// Two digits every time, high half first, so a reader can find a byte by its offset alone: 0x0a
// becomes 0a, not a.
void AppendHex(std::string& out, std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// to_chars writes no terminator, so the digits go in by range; twelve bytes hold the ten digits of
// a 32-bit maximum.
void AppendNumber(std::string& out, unsigned value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Escapes quotes, backslashes and control characters; the bytes of multi-byte UTF-8 characters
// pass through unchanged. The cast in the control test matters: where char is signed, those bytes
// are negative and would count as below 0x20.
void AppendJsonString(std::string& out, const std::string& utf8) {
  out += '"';
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string DumpJson(const pc::Machine& machine, const ProgramState& state,
                     std::optional<int> exitCode) {
  const pc::VgaAdapter& vga = machine.vga();
  std::string out;
  out.reserve(32 * 1024);
  out += "{";
  char number[64];
  std::snprintf(number, sizeof number, "%.3f", static_cast<double>(machine.Now()) / 1000.0);
  out += "\"time_ms\": ";
  out += number;
  out += ", \"ended\": ";
  // The optional's presence decides, not its value: a program that ended with 0 gives true and 0,
  // one still running gives false and null.
  out += exitCode ? "true" : "false";
  out += ", \"exit_code\": ";
  out += exitCode ? std::to_string(*exitCode) : "null";

  // The power-on shape (80x25 of 9x16, one font map, 4:3) has no "screen" field; in another
  // the text and cells cover every row it shows.
  const render::Screen screen = render::ScreenOf(vga);
  const int mapClear = vga.sequencer().CharacterMapB(), mapSet = vga.sequencer().CharacterMapA();
  const bool otherShape =
      screen != render::Screen{} || mapClear != 0 || mapSet != 0 || vga.squarePixels();
  const int rows = otherShape ? screen.rows() : 25;
  if (otherShape) {
    out += ",\n\"screen\": {\"rows\": " + std::to_string(rows) +
           ", \"cell_width\": " + std::to_string(screen.cellWidth) +
           ", \"cell_height\": " + std::to_string(screen.cellHeight) +
           ", \"square_pixels\": " + (vga.squarePixels() ? "true" : "false") +
           ", \"map_bit3_clear\": " + std::to_string(mapClear) +
           ", \"map_bit3_set\": " + std::to_string(mapSet) + "}";
    // Codes lie end to end with cellHeight lines each, so line l of code c starts at digit (c *
    // cellHeight + l) * 2; a height of 8 gives 4096 digits in all.
    const auto glyphs = [&](const char* name, int map) {
      out += ",\n\"";
      out += name;
      out += "\": \"";
      for (int code = 0; code < 256; ++code)
        for (int line = 0; line < screen.cellHeight; ++line)
          AppendHex(out, vga.GlyphRows(map, code)[line]);
      out += "\"";
    };
    glyphs("glyphs", mapClear);
    // One map for both states of bit 3 is written once; a reader that finds no glyphs_bit3 uses
    // glyphs for both.
    if (mapSet != mapClear) glyphs("glyphs_bit3", mapSet);
  }
  out += ",\n\"text\": [";
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < 80; ++column)
      AppendUtf8(line, Cp437ToUnicode(vga.CellChar(row * 80 + column)));
    if (row > 0) out += ",";
    out += "\n  ";
    AppendJsonString(out, line);
  }
  out += "],\n\"cells\": \"";
  // Four digits a cell, the character before the attribute: 'A' with attribute 07 is 4107, and 25
  // rows make 8000 digits.
  for (int cell = 0; cell < rows * 80; ++cell) {
    AppendHex(out, vga.CellChar(cell));
    AppendHex(out, vga.CellAttr(cell));
  }
  out += "\",\n\"dac\": [";
  for (int i = 0; i < 256; ++i) {
    const auto& e = vga.dac().entries[static_cast<std::size_t>(i)];
    out += i > 0 ? ", [" : "[";
    AppendNumber(out, e[0]);
    out += ", ";
    AppendNumber(out, e[1]);
    out += ", ";
    AppendNumber(out, e[2]);
    out += ']';
  }
  out += "],\n\"font\": \"";
  // Takes 16 lines a glyph whatever the cell height, so this field keeps its length of 8192 digits
  // in other shapes too.
  for (int code = 0; code < 256; ++code)
    for (int line = 0; line < 16; ++line) AppendHex(out, vga.GlyphRows(code)[line]);
  const pc::CrtController& crtc = vga.crtc();
  const pc::ConsoleState& console = machine.console;
  // Cells count from 0, the dump's columns and rows from 1: cell 165 is column 6 (165 % 80 + 1),
  // row 3 (165 / 80 + 1).
  out += "\",\n\"cursor\": {\"column\": " + std::to_string(crtc.CursorCell() % 80 + 1) +
         ", \"row\": " + std::to_string(crtc.CursorCell() / 80 + 1) +
         ", \"visible\": " + (crtc.CursorVisible() ? "true" : "false") +
         ", \"start\": " + std::to_string(crtc.CursorStart()) +
         ", \"end\": " + std::to_string(crtc.CursorEnd()) + "}";
  out += ",\n\"window\": [" + std::to_string(console.left) + ", " + std::to_string(console.top) +
         ", " + std::to_string(console.right) + ", " + std::to_string(console.bottom) + "]";
  out += ",\n\"attribute\": " + std::to_string(console.attribute);
  out += std::string(",\n\"blink\": ") + (vga.attributes().blinkEnabled ? "true" : "false");
  out += ",\n\"heap\": {\"in_use\": [";
  // A heap with nothing in use leaves an empty list.
  bool first = true;
  for (const auto& [size, count] : machine.heap.InUse()) {
    out += (first ? "[" : ", [") + std::to_string(size) + ", " + std::to_string(count) + "]";
    first = false;
  }
  out += "]}";
  out += ",\n\"font_number\": " + std::to_string(state.currentFont);
  out += ",\n\"last_key\": " + std::to_string(state.lastKey);
  out += "}\n";
  return out;
}

}  // namespace headless
