// SPDX-License-Identifier: MIT
// fontconv: converts 8x16 Linux console fonts (PSF1 or PSF2 with a Unicode table) into the
// system font source, placing each glyph at its code page 437 code.
//
//   fontconv OUTPUT.bdf COPYRIGHT INPUT.psf [MORE.psf ...]
//
// Each code takes its glyph from the first input whose table has the code's code point (or
// an equivalent listed below). Code 0 is blank. If any code finds no glyph, the codes are
// listed and nothing is written. Inputs are uncompressed; in bash pass <(zcat FILE.psf.gz).
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

std::optional<bdf::Glyph> Find(const std::vector<psf::Font>& inputs, char32_t cp) {
  for (const psf::Font& input : inputs) {
    const auto found = input.glyphOf.find(cp);
    if (found == input.glyphOf.end()) continue;
    bdf::Glyph glyph{};
    for (std::size_t row = 0; row < glyph.size(); ++row)
      glyph[row] = input.glyphs[found->second][row];
    return glyph;
  }
  for (const Equivalent& e : kEquivalents)
    if (e.wanted == cp) return Find(inputs, e.alternative);
  return std::nullopt;
}

}  // namespace

int Run(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fontconv OUTPUT.bdf COPYRIGHT INPUT.psf [MORE.psf ...]\n");
    return 2;
  }
  try {
    std::vector<psf::Font> inputs;
    for (int i = 3; i < argc; ++i) {
      inputs.push_back(psf::Parse(ReadAll(argv[i])));
      if (inputs.back().width != bdf::kWidth || inputs.back().height != bdf::kHeight)
        throw psf::Error(std::string(argv[i]) + ": the console font must be 8x16");
    }
    bdf::Font font;
    font.name = "System";
    int missing = 0;
    for (int code = 1; code < bdf::kCodes; ++code) {
      const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(code));
      const auto glyph = Find(inputs, cp);
      if (!glyph) {
        std::fprintf(stderr, "fontconv: no glyph for code %d (U+%04X)\n", code,
                     static_cast<unsigned>(cp));
        ++missing;
        continue;
      }
      font.glyphs[static_cast<std::size_t>(code)] = *glyph;
    }
    if (missing > 0) return 1;
    bdf::Write(argv[1], font, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontconv: error: %s\n", e.what());
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  return files::FinishStandardStreams(Run(argc, argv), "fontconv");
}
