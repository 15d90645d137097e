// SPDX-License-Identifier: MIT
#include "tests/formats/ansilove_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "formats/bin.h"

namespace ansilove {

// Runs ansilove through the shell and turns the PNG files it draws into data the tests can
// compare. BuiltInFont writes a chart, has it drawn, and reads the glyphs back from the pixels;
// Differences counts unequal pixels between two pictures whose columns may differ in width.
// Failures are reported as test failures here, and the functions still return a value.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool Installed() { return Shell("command -v ansilove"); }

PngPixels Load(const std::filesystem::path& path) {
  PngPixels png;
  EXPECT_TRUE(ReadPng(path.string(), png)) << path;
  return png;
}

formats::Font BuiltInFont(const std::filesystem::path& work) {
  formats::Picture chart;
  chart.Resize(4, formats::Cell{0x20, 0x00});
  for (int code = 0; code < 256; ++code)
    chart.cells[static_cast<std::size_t>(code)] = {static_cast<std::uint8_t>(code), 0x0F};
  const std::vector<std::uint8_t> bytes = formats::WriteBin(chart);
  // The stream is a temporary, so the file is closed before ansilove opens it.
  std::ofstream(work / "chart.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(
      Shell("ansilove -q -S " + Quoted(work / "chart.bin") + " -o " + Quoted(work / "chart.png")));
  const PngPixels png = Load(work / "chart.png");
  formats::Font font;
  font.glyphs.assign(4096, 0);
  // The loops below rely on this size, 80 by 4 cells of 8x16 pixels; otherwise the font is
  // returned blank.
  if (png.width != 640 || png.height != 64) {
    ADD_FAILURE() << "ansilove drew the chart " << png.width << "x" << png.height;
    return font;
  }
  // Code 200 is in column 40 of chart row 2, so its glyph starts at pixel (320, 32); the leftmost
  // pixel becomes the high bit.
  for (int code = 0; code < 256; ++code)
    for (int line = 0; line < 16; ++line)
      for (int x = 0; x < 8; ++x)
        if (png.At(code % 80 * 8 + x, code / 80 * 16 + line) != 0)
          font.glyphs[static_cast<std::size_t>(code * 16 + line)] |=
              static_cast<std::uint8_t>(0x80 >> x);
  return font;
}

long Differences(const PngPixels& korvan, const PngPixels& other, int cellWidth, int korvanWidth) {
  EXPECT_EQ(korvan.width / korvanWidth * cellWidth, other.width);
  if (korvan.width / korvanWidth * cellWidth != other.width) return -1;
  long differ = 0;
  const int rows = std::max(korvan.height, other.height);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < other.width; ++x) {
      // With widths 8 and 9, x = 17 is pixel 1 of cell 2, so kx is 19.
      const int kx = x / cellWidth * korvanWidth + x % cellWidth;
      const std::uint32_t k = y < korvan.height ? korvan.At(kx, y) : 0;
      const std::uint32_t o = y < other.height ? other.At(x, y) : 0;
      differ += k != o;
    }
  }
  return differ;
}

}  // namespace ansilove
