// SPDX-License-Identifier: MIT
// The five example files of Debian's ansilove package in korvan's viewer, page by page: each
// screen is 640x400 where the file's SAUCE flags ask for 8-pixel letters (720x400 otherwise),
// is the renderer's picture of the cells the viewer put on it, and those cells drawn in
// ansilove's own font are ansilove's picture of the file to the pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "formats/ansi.h"
#include "formats/standard_look.h"
#include "tests/formats/ansilove_support.h"
#include "tools/scene/picture_preview.h"

namespace {

namespace fs = std::filesystem;
using e2e::Dump;

const fs::path kExamples = "/usr/share/doc/ansilove/examples";

std::vector<fs::path> Examples() {
  std::vector<fs::path> files;
  if (!fs::is_directory(kExamples)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(kExamples))
    if (entry.path().extension() == ".ans") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The 25 rows of a dump as a picture.
formats::Picture ScreenOf(const Dump& d) {
  formats::Picture p;
  p.Resize(25, {});
  for (int i = 0; i < 2000; ++i)
    p.cells[static_cast<std::size_t>(i)] = {d.cells[static_cast<std::size_t>(2 * i)],
                                            d.cells[static_cast<std::size_t>(2 * i + 1)]};
  return p;
}

// Rows [top, top + rows) of a picture of 16-line rows.
PngPixels Band(const PngPixels& png, int top, int rows) {
  PngPixels band{png.width, rows * 16, {}};
  for (int y = top * 16; y < (top + rows) * 16; ++y)
    for (int x = 0; x < png.width; ++x) band.pixels.push_back(y < png.height ? png.At(x, y) : 0);
  return band;
}

TEST(ViewerExamples, AnsilovesExamplesShowAsItDrawsThemPageByPage) {
  if (!ansilove::Installed())
    FAIL() << "ansilove is not installed: apt-get install ansilove (scripts/test.sh does)";
  const std::vector<fs::path> examples = Examples();
  ASSERT_EQ(examples.size(), 5u) << "the examples of Debian's ansilove package in " << kExamples;
  const fs::path work = e2e::ScratchDirectory();
  const formats::Font theirs = ansilove::BuiltInFont(work);
  int eightDot = 0;
  for (const fs::path& file : examples) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const formats::ReadResult read = formats::ReadAnsi(bytes);
    const int spacing = read.picture.sauce ? read.picture.sauce->LetterSpacing() : 0;
    const int cellWidth = spacing == 8 ? 8 : 9;
    eightDot += cellWidth == 8;
    const fs::path theirPng = work / (file.stem().string() + ".png");
    ASSERT_TRUE(ansilove::Shell("ansilove -q -S " + ansilove::Quoted(file) + " -o " +
                                ansilove::Quoted(theirPng)));
    const PngPixels drawn = ansilove::Load(theirPng);
    const int rows = drawn.height / 16;

    // Page by page: the first screen, then 24 rows further each PgDn, to the last row.
    std::string script = "idle\n";
    std::vector<int> tops;
    for (int top = 0;; top += 24) {
      top = std::min(top, std::max(rows - 25, 0));
      const std::string n = std::to_string(tops.size());
      script += "dump page-" + n + "\nscreenshot " + (work / ("page-" + n + ".png")).string() +
                "\nkey PgDn\nidle\n";
      tops.push_back(top);
      if (top + 25 >= rows) break;
    }
    e2e::RunOptions options;
    options.view = {file};
    const auto run = e2e::Run(script + "key Esc\nidle\n", options);
    ASSERT_EQ(run.exitCode, 0);
    for (std::size_t page = 0; page < tops.size(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page + 1) + " from row " +
                   std::to_string(tops[page] + 1));
      PngPixels screen;
      ASSERT_TRUE(ReadPng((work / ("page-" + std::to_string(page) + ".png")).string(), screen));
      EXPECT_EQ(screen.width, 80 * cellWidth);
      EXPECT_EQ(screen.height, 400);
      const formats::Picture cells = ScreenOf(run["page-" + std::to_string(page)]);
      // The screen is the renderer's picture of its cells, in the adapter's font ...
      formats::Picture shown = cells;
      shown.iceColours = read.picture.iceColours;
      const PreviewImage ours = RenderPicture(shown, formats::SystemFont(), cellWidth);
      EXPECT_EQ(ours.pixels, screen.pixels);
      // ... and the cells in ansilove's font are its picture of the file.
      const PreviewImage inTheirs = RenderPicture(shown, theirs, cellWidth);
      const PngPixels band = Band(drawn, tops[page], std::min(25, rows - tops[page]));
      const PngPixels ourBand{
          inTheirs.width, band.height,
          std::vector<std::uint32_t>(inTheirs.pixels.begin(),
                                     inTheirs.pixels.begin() + inTheirs.width * band.height)};
      const int theirWidth = band.width / 80;
      EXPECT_EQ(ansilove::Differences(ourBand, band, theirWidth, cellWidth), 0);
    }
  }
  EXPECT_EQ(eightDot, 3) << "three of the five ask for 8-pixel letters";
}

}  // namespace
