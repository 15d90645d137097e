// SPDX-License-Identifier: MIT
#include "tools/fontc/bdf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"

namespace bdf {
namespace {

// Parses BDF text strictly into glyph rows keyed by encoding, and writes such glyphs back as BDF
// 2.1. Parser holds the current line and its number; Parse pulls lines through it and stops at the
// first fault by throwing Error. Read and ReadFace share Parse and differ in the codes they allow
// and in how they use the CHARS count, which Parse only passes on. Write turns a fixed 256-glyph
// font into a Face and hands it to WriteFace, which builds the whole text in memory before
// touching the file.
struct Parser {
  std::string path;
  std::istringstream in;
  // Counts blank lines too, so messages give the line an editor shows; 0 until the first line is
  // read.
  int lineNumber = 0;
  // Stays in place until the next call of Next; Keyword and Numbers read it without consuming it.
  std::string line;

  [[noreturn]] void Fail(const std::string& message) const {
    throw Error(path + ":" + std::to_string(lineNumber) + ": " + message);
  }

  // Reads the next line that is not blank; false at the end of the file.
  bool Next() {
    while (std::getline(in, line)) {
      ++lineNumber;
      // getline removes only the newline, so files with CRLF ends would otherwise keep a '\r' that
      // spoils the hex digit count.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") != std::string::npos) return true;
    }
    return false;
  }

  // Compares the first word only, so "STARTFONT 2.1" passes whatever version follows.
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
    // The loop stops at the first word that is no integer. In "BBX 8 16 0 x" it stops before the
    // end of the line, so eof is false and the line is refused; too few or too many numbers fail
    // on the count.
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

namespace {

// Parses the file's glyphs, `height` lines each, encodings 0 to `maxEncoding`; `chars` is set
// to the CHARS count.
Face Parse(const std::string& path, int height, int maxEncoding, int& chars) {
  std::string why;
  std::string text = files::ReadRegularText(path, files::kMostInputBytes, why);
  if (!why.empty()) throw Error(Printable(path) + ": " + why);
  Parser p{path, std::istringstream(std::move(text)), 0, {}};
  Face face;
  face.height = height;
  const std::string cell = std::to_string(kWidth) + "x" + std::to_string(height);

  p.Expect("STARTFONT");
  int boxX = 0;
  int boxY = 0;
  bool haveBox = false;
  // -1 means that no CHARS line has been seen. Header keywords not handled in the loop are passed
  // over.
  int declaredChars = -1;
  // Header up to CHARS.
  while (declaredChars < 0) {
    if (!p.Next()) p.Fail("unexpected end of file in the header");
    const std::string key = p.Keyword();
    if (key == "FONTBOUNDINGBOX") {
      const auto v = p.Numbers(4);
      if (v[0] != kWidth || v[1] != height)
        p.Fail("font bounding box is " + std::to_string(v[0]) + "x" + std::to_string(v[1]) +
               ", expected " + cell);
      boxX = v[2];
      boxY = v[3];
      haveBox = true;
    } else if (key == "FAMILY_NAME") {
      const auto open = p.line.find('"');
      const auto close = p.line.rfind('"');
      // Taking the first and last quote keeps quotes inside the name. With a single quote both
      // positions are equal and the name stays empty.
      if (open != std::string::npos && close > open)
        face.name = p.line.substr(open + 1, close - open - 1);
    } else if (key == "CHARS") {
      declaredChars = p.Numbers(1)[0];
    }
  }
  // Glyph positions are worked out from the box's offsets, so the box must be known before the
  // first glyph.
  if (!haveBox) p.Fail("CHARS before FONTBOUNDINGBOX");
  chars = declaredChars;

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
        // 8 is the length of "ENCODING". Only the first number is taken, so "ENCODING -1 65" gives
        // -1 and is refused below.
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
    // Also catches a glyph with no ENCODING line, whose code is still -1.
    if (code < 0 || code > maxEncoding)
      p.Fail("glyph encoding must be a code 0-" + std::to_string(maxEncoding));
    if (face.glyphs.count(code) != 0) p.Fail("code " + std::to_string(code) + " defined twice");
    if (!haveBbx) p.Fail("glyph " + std::to_string(code) + " has no BBX");
    // Place the glyph box in the cell: column from the left edge, row from the top.
    const int left = x - boxX;
    // For height 16 and boxY -4 the baseline lies below row 11. A glyph with h 10 and y 0 gets top
    // = 12 - 10 = 2 and fills rows 2 to 11; one with h 16 and y -4 gets top 0.
    const int top = (height + boxY) - (y + h);
    // These limits keep every row index inside `glyph` and w at 8 or less, so a bitmap row is at
    // most one byte.
    if (w < 0 || h < 0 || left < 0 || top < 0 || left + w > kWidth || top + h > height)
      p.Fail("glyph " + std::to_string(code) + " does not fit the " + cell + " cell");
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(height), 0);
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
      // With w 5 and left 2, the row "FF" becomes 0x1F, then 0xF8, which drops the padding bits;
      // the shift by `left` below gives 0x3E, pixels in columns 2 to 6.
      bits <<= rowBytes * 8 - w;
      glyph[static_cast<std::size_t>(top + row)] =
          static_cast<std::uint8_t>((bits >> left) & 0xFFu);
    }
    // Exactly h rows were read, so a surplus bitmap row is reported here as an unexpected line.
    p.Expect("ENDCHAR");
    face.glyphs[code] = std::move(glyph);
  }
  return face;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The baseline: the lines of the cell below it.
int Descent(int height) { return height / 4; }

}  // namespace

Font Read(const std::string& path) {
  int chars = 0;
  Face face = Parse(path, kHeight, kCodes - 1, chars);
  if (chars != kCodes) throw Error(path + ": CHARS must be 256, one glyph per code");
  Font font;
  font.name = face.name;
  for (int code = 0; code < kCodes; ++code) {
    const auto found = face.glyphs.find(code);
    // Parse has refused duplicates and codes above 255, so finding all 256 codes means each is
    // there exactly once. The rows fit the fixed array because Parse makes each glyph kHeight rows
    // long.
    if (found == face.glyphs.end())
      throw Error(path + ": missing glyph for code " + std::to_string(code));
    std::copy(found->second.begin(), found->second.end(),
              font.glyphs[static_cast<std::size_t>(code)].begin());
  }
  return font;
}

Face ReadFace(const std::string& path, int height) {
  // Checked before Parse, which sizes every glyph by `height`.
  if (height < 1 || height > 32) throw Error(path + ": a face is 1 to 32 lines tall");
  int chars = 0;
  // 0x10FFFF is the last Unicode code point.
  Face face = Parse(path, height, 0x10FFFF, chars);
  if (chars != static_cast<int>(face.glyphs.size()))
    throw Error(path + ": CHARS does not match the glyphs");
  return face;
}

void WriteFace(const std::string& path, const Face& face, const std::string& copyright,
               const std::string& registry, const std::string& encoding) {
  std::ostringstream out;
  const int h = face.height;
  const std::string descent = std::to_string(Descent(h));
  const bool unicode = registry == "ISO10646";
  out << "STARTFONT 2.1\n";
  // The X font name gives the point size in tenths, hence h * 10, and the average width in tenths
  // of a pixel, hence 80 for 8 pixels.
  out << "FONT -korvan-" << face.name << "-medium-r-normal--" << h << "-" << h * 10
      << "-75-75-c-80-" << Lower(registry) << "-" << Lower(encoding) << "\n";
  out << "SIZE " << h << " 75 75\n";
  out << "FONTBOUNDINGBOX 8 " << h << " 0 -" << descent << "\n";
  out << "STARTPROPERTIES " << (copyright.empty() ? 8 : 9) << "\n";
  out << "FAMILY_NAME \"" << face.name << "\"\n";
  out << "WEIGHT_NAME \"Medium\"\n";
  out << "SPACING \"C\"\n";
  out << "PIXEL_SIZE " << h << "\n";
  out << "FONT_ASCENT " << h - Descent(h) << "\n";
  out << "FONT_DESCENT " << descent << "\n";
  out << "CHARSET_REGISTRY \"" << registry << "\"\n";
  out << "CHARSET_ENCODING \"" << encoding << "\"\n";
  if (!copyright.empty()) out << "COPYRIGHT \"" << copyright << "\"\n";
  out << "ENDPROPERTIES\n";
  out << "CHARS " << face.glyphs.size() << "\n";
  // The map iterates in rising order of encoding, which gives the file its glyph order.
  for (const auto& [code, rows] : face.glyphs) {
    char name[16];
    // Code 65 becomes "uni0041" or "c65". The longest code point name, "uni10FFFF", fits the
    // buffer with room to spare.
    std::snprintf(name, sizeof name, unicode ? "uni%04X" : "c%d", static_cast<unsigned>(code));
    out << "STARTCHAR " << name << "\n";
    out << "ENCODING " << code << "\n";
    out << "SWIDTH 480 0\nDWIDTH 8 0\nBBX 8 " << h << " 0 -" << descent << "\nBITMAP\n";
    // The rows are written as they stand, so the caller must supply `height` of them per glyph to
    // match the BBX line.
    for (std::uint8_t row : rows) {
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

void Write(const std::string& path, const Font& font, const std::string& copyright) {
  Face face;
  face.name = font.name;
  face.height = kHeight;
  // Writes all 256 codes, blank glyphs included, because Read refuses a font that lacks one.
  for (int code = 0; code < kCodes; ++code) {
    const Glyph& glyph = font.glyphs[static_cast<std::size_t>(code)];
    face.glyphs[code].assign(glyph.begin(), glyph.end());
  }
  WriteFace(path, face, copyright, "IBM", "CP437");
}

}  // namespace bdf
