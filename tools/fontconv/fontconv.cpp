// SPDX-License-Identifier: MIT
// fontconv: converts Linux console fonts (PSF1 or PSF2 with a Unicode table) into font
// sources, placing each glyph at its code page 437 code or at its code point.
//
//   fontconv [--height N] [--code-pages] [--fill FILL.psf] OUTPUT.bdf COPYRIGHT INPUT.psf...
//
// Every input is 8 pixels wide and N lines tall (default 16). Without --code-pages the output
// is the 256 codes of code page 437; with it, the code points the other DOS code pages use
// (formats/code_pages.h) that code page 437 lacks, each at its code point. Each glyph comes
// from the first input whose table has the code point (or an equivalent listed below). A code
// point no input has is drawn from the 8x16 FILL font, its 16 lines sampled down to N, and
// named on the standard error; without --fill it is an error, and nothing is written. Code 0
// is blank. Inputs are uncompressed; in bash pass <(zcat FILE.psf.gz).
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/code_pages.h"
#include "platform/cp437.h"
#include "platform/input_file.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "tools/fontc/bdf.h"
#include "tools/fontconv/psf.h"

namespace {

// Code points that console fonts often carry instead of the code page's own.
struct Equivalent {
  char32_t wanted;
  char32_t alternative;
};
constexpr Equivalent kEquivalents[] = {
    {0x25BA, 0x25B6},  // black right-pointing pointer / triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer / triangle
    {0x00A0, 0x0020},  // no-break space / space
};

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  const files::FileBytes file = files::ReadRegularFile(path, files::kMostInputBytes);
  if (!file.read || file.cut)
    throw psf::Error(Printable(path) + ": " + (file.cut ? "too large" : files::Failure(file)));
  return {file.bytes.begin(), file.bytes.end()};
}

std::optional<std::vector<std::uint8_t>> Find(const std::vector<psf::Font>& inputs, char32_t cp) {
  for (const psf::Font& input : inputs) {
    const auto found = input.glyphOf.find(cp);
    if (found != input.glyphOf.end()) return input.glyphs[found->second];
  }
  for (const Equivalent& e : kEquivalents)
    if (e.wanted == cp) return Find(inputs, e.alternative);
  return std::nullopt;
}

// A 16-line glyph in `height` lines: line i takes the line at the middle of its share.
std::vector<std::uint8_t> Sampled(const std::vector<std::uint8_t>& glyph, int height) {
  std::vector<std::uint8_t> lines(static_cast<std::size_t>(height));
  for (int i = 0; i < height; ++i)
    lines[static_cast<std::size_t>(i)] = glyph[static_cast<std::size_t>(
        (2 * i + 1) * static_cast<int>(glyph.size()) / (2 * height))];
  return lines;
}

// The code points of the other code pages that code page 437 does not have.
std::set<char32_t> CodePagePoints() {
  std::set<char32_t> in437, points;
  for (int code = 0; code < 256; ++code)
    in437.insert(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
  for (const int page : formats::CodePageNumbers())
    for (int code = 128; code < 256; ++code) {
      const char32_t cp = formats::CodePageToUnicode(page, static_cast<std::uint8_t>(code));
      if (cp != 0 && in437.count(cp) == 0) points.insert(cp);
    }
  return points;
}

// The number after --height, or 0 (refused) when it is not 1 to 32.
int ParsedHeight(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(text);
}

}  // namespace

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int height = 16;
  bool codePages = false;
  std::string fill;
  while (!args.empty() && args[0].rfind("--", 0) == 0) {
    if (args[0] == "--height" && args.size() > 1) {
      height = ParsedHeight(args[1]);
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--fill" && args.size() > 1) {
      fill = args[1];
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--code-pages") {
      codePages = true;
      args.erase(args.begin());
    } else {
      break;
    }
  }
  if (args.size() < 3 || height < 1 || height > 32) {
    std::fprintf(stderr,
                 "usage: fontconv [--height N] [--code-pages] [--fill FILL.psf] OUTPUT.bdf "
                 "COPYRIGHT INPUT.psf [MORE.psf ...]\n");
    return 2;
  }
  try {
    std::vector<psf::Font> inputs;
    for (std::size_t i = 2; i < args.size(); ++i) {
      inputs.push_back(psf::Parse(ReadAll(args[i])));
      if (inputs.back().width != bdf::kWidth || inputs.back().height != height)
        throw psf::Error(Printable(args[i]) + ": the console font must be 8x" +
                         std::to_string(height));
    }
    std::vector<psf::Font> filler;
    if (!fill.empty()) {
      filler.push_back(psf::Parse(ReadAll(fill)));
      if (filler.back().width != bdf::kWidth || filler.back().height != 16)
        throw psf::Error(Printable(fill) + ": the fill font must be 8x16");
    }
    bdf::Face face;
    face.name = codePages ? "Code pages" : "System";
    face.height = height;
    std::vector<std::pair<int, char32_t>> wanted;  // encoding, code point
    if (codePages) {
      for (const char32_t cp : CodePagePoints()) wanted.push_back({static_cast<int>(cp), cp});
    } else {
      face.glyphs[0].assign(static_cast<std::size_t>(height), 0);
      for (int code = 1; code < bdf::kCodes; ++code)
        wanted.push_back({code, Cp437ToUnicode(static_cast<std::uint8_t>(code))});
    }
    int missing = 0;
    for (const auto& [encoding, cp] : wanted) {
      auto glyph = Find(inputs, cp);
      if (!glyph && !filler.empty()) {
        if (const auto big = Find(filler, cp)) {
          glyph = Sampled(*big, height);
          std::fprintf(stderr, "fontconv: U+%04X drawn from the fill font\n",
                       static_cast<unsigned>(cp));
        }
      }
      if (!glyph) {
        std::fprintf(stderr, "fontconv: no glyph for U+%04X\n", static_cast<unsigned>(cp));
        ++missing;
        continue;
      }
      face.glyphs[encoding] = *glyph;
    }
    if (missing > 0) return 1;
    if (codePages)
      bdf::WriteFace(args[0], face, args[1], "ISO10646", "1");
    else
      bdf::WriteFace(args[0], face, args[1], "IBM", "CP437");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontconv: error: %s\n", e.what());
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  return files::FinishStandardStreams(Run(argc, argv), "fontconv");
}
