// SPDX-License-Identifier: MIT
#include "tools/fontc/bdf.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"

namespace bdf {
namespace {

struct Parser {
  std::string path;
  std::istringstream in;
  int lineNumber = 0;
  std::string line;

  [[noreturn]] void Fail(const std::string& message) const {
    throw Error(path + ":" + std::to_string(lineNumber) + ": " + message);
  }

  // Reads the next line that is not blank; false at the end of the file.
  bool Next() {
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") != std::string::npos) return true;
    }
    return false;
  }

  void Expect(const std::string& keyword) {
    if (!Next()) Fail("unexpected end of file, expected " + keyword);
    if (Keyword() != keyword) Fail("expected " + keyword + ", found \"" + line + "\"");
  }

  std::string Keyword() const {
    std::istringstream words(line);
    std::string word;
    words >> word;
    return word;
  }

  std::vector<int> Numbers(std::size_t count) const {
    std::istringstream words(line);
    std::string word;
    words >> word;
    std::vector<int> values;
    int value = 0;
    while (words >> value) values.push_back(value);
    if (values.size() != count || !words.eof())
      Fail(word + " needs " + std::to_string(count) + " integers");
    return values;
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Font Read(const std::string& path) {
  std::string why;
  std::string text = files::ReadRegularText(path, files::kMostInputBytes, why);
  if (!why.empty()) throw Error(Printable(path) + ": " + why);
  Parser p{path, std::istringstream(std::move(text)), 0, {}};
  Font font;
  std::array<bool, kCodes> seen{};

  p.Expect("STARTFONT");
  int boxX = 0;
  int boxY = 0;
  bool haveBox = false;
  int declaredChars = -1;
  // Header up to CHARS.
  while (declaredChars < 0) {
    if (!p.Next()) p.Fail("unexpected end of file in the header");
    const std::string key = p.Keyword();
    if (key == "FONTBOUNDINGBOX") {
      const auto v = p.Numbers(4);
      if (v[0] != kWidth || v[1] != kHeight)
        p.Fail("font bounding box is " + std::to_string(v[0]) + "x" + std::to_string(v[1]) +
               ", expected 8x16");
      boxX = v[2];
      boxY = v[3];
      haveBox = true;
    } else if (key == "FAMILY_NAME") {
      const auto open = p.line.find('"');
      const auto close = p.line.rfind('"');
      if (open != std::string::npos && close > open)
        font.name = p.line.substr(open + 1, close - open - 1);
    } else if (key == "CHARS") {
      declaredChars = p.Numbers(1)[0];
    }
  }
  if (!haveBox) p.Fail("CHARS before FONTBOUNDINGBOX");
  if (declaredChars != kCodes) p.Fail("CHARS must be 256, one glyph per code");

  int glyphCount = 0;
  for (;;) {
    if (!p.Next()) p.Fail("unexpected end of file, expected STARTCHAR or ENDFONT");
    const std::string key = p.Keyword();
    if (key == "ENDFONT") break;
    if (key != "STARTCHAR") p.Fail("expected STARTCHAR, found \"" + p.line + "\"");
    int code = -1;
    bool haveBbx = false;
    int w = 0, h = 0, x = 0, y = 0;
    for (;;) {
      if (!p.Next()) p.Fail("unexpected end of file in a glyph");
      const std::string k = p.Keyword();
      if (k == "ENCODING") {
        std::istringstream s(p.line.substr(8));
        if (!(s >> code)) p.Fail("ENCODING needs a code");
      } else if (k == "BBX") {
        const auto v = p.Numbers(4);
        w = v[0];
        h = v[1];
        x = v[2];
        y = v[3];
        haveBbx = true;
      } else if (k == "BITMAP") {
        break;
      } else if (k == "ENDCHAR" || k == "STARTCHAR" || k == "ENDFONT") {
        p.Fail("glyph without BITMAP");
      }
    }
    if (code < 0 || code >= kCodes) p.Fail("glyph encoding must be a code 0-255");
    if (seen[static_cast<std::size_t>(code)])
      p.Fail("code " + std::to_string(code) + " defined twice");
    if (!haveBbx) p.Fail("glyph " + std::to_string(code) + " has no BBX");
    // Place the glyph box in the 8x16 cell: column from the left edge, row from the top.
    const int left = x - boxX;
    const int top = (kHeight + boxY) - (y + h);
    if (w < 0 || h < 0 || left < 0 || top < 0 || left + w > kWidth || top + h > kHeight)
      p.Fail("glyph " + std::to_string(code) + " does not fit the 8x16 cell");
    Glyph glyph{};
    const int rowBytes = (w + 7) / 8;
    for (int row = 0; row < h; ++row) {
      if (!p.Next()) p.Fail("unexpected end of file in a bitmap");
      std::string hex = p.line;
      while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t')) hex.pop_back();
      if (hex.size() != static_cast<std::size_t>(rowBytes) * 2)
        p.Fail("glyph " + std::to_string(code) + " needs " + std::to_string(h) +
               " bitmap rows of " + std::to_string(rowBytes * 2) + " hex digits");
      unsigned bits = 0;
      for (char c : hex) {
        const int digit = HexDigit(c);
        if (digit < 0) p.Fail("bad hex digit in the bitmap of glyph " + std::to_string(code));
        bits = (bits << 4) | static_cast<unsigned>(digit);
      }
      // Keep the w leftmost bits of the row, then shift them to their column.
      bits >>= rowBytes * 8 - w;
      bits <<= rowBytes * 8 - w;
      glyph[static_cast<std::size_t>(top + row)] =
          static_cast<std::uint8_t>((bits >> left) & 0xFFu);
    }
    p.Expect("ENDCHAR");
    font.glyphs[static_cast<std::size_t>(code)] = glyph;
    seen[static_cast<std::size_t>(code)] = true;
    ++glyphCount;
  }
  for (int code = 0; code < kCodes; ++code)
    if (!seen[static_cast<std::size_t>(code)])
      throw Error(path + ": missing glyph for code " + std::to_string(code));
  if (glyphCount != declaredChars) throw Error(path + ": CHARS does not match the glyphs");
  return font;
}

void Write(const std::string& path, const Font& font, const std::string& copyright) {
  std::ostringstream out;
  out << "STARTFONT 2.1\n";
  out << "FONT -korvan-" << font.name << "-medium-r-normal--16-160-75-75-c-80-ibm-cp437\n";
  out << "SIZE 16 75 75\n";
  out << "FONTBOUNDINGBOX 8 16 0 -4\n";
  out << "STARTPROPERTIES " << (copyright.empty() ? 8 : 9) << "\n";
  out << "FAMILY_NAME \"" << font.name << "\"\n";
  out << "WEIGHT_NAME \"Medium\"\n";
  out << "SPACING \"C\"\n";
  out << "PIXEL_SIZE 16\n";
  out << "FONT_ASCENT 12\n";
  out << "FONT_DESCENT 4\n";
  out << "CHARSET_REGISTRY \"IBM\"\n";
  out << "CHARSET_ENCODING \"CP437\"\n";
  if (!copyright.empty()) out << "COPYRIGHT \"" << copyright << "\"\n";
  out << "ENDPROPERTIES\n";
  out << "CHARS 256\n";
  for (int code = 0; code < kCodes; ++code) {
    out << "STARTCHAR c" << code << "\n";
    out << "ENCODING " << code << "\n";
    out << "SWIDTH 480 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n";
    for (std::uint8_t row : font.glyphs[static_cast<std::size_t>(code)]) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", row);
      out << hex << "\n";
    }
    out << "ENDCHAR\n";
  }
  out << "ENDFONT\n";
  if (std::string why; !files::WriteFile(path, out.str(), why))
    throw Error(Printable(path) + ": cannot write: " + why);
}

}  // namespace bdf
