// SPDX-License-Identifier: MIT
// korvan --view --baud RATE: an .ANS file arrives at RATE bits a second, ten bits a byte, its
// cursor moves redrawing what came before; Space pauses and goes on, Enter finishes, and the
// last picture is the still view; the headless recorder makes a GIF of it.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "formats/ansi.h"
#include "tests/formats/png_file.h"

namespace {

namespace fs = std::filesystem;
using e2e::Dump;

fs::path WriteText(const fs::path& dir, const std::string& name, const std::string& text,
                   bool sauce = true) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (sauce) formats::AppendSauce(bytes, formats::VgaTextSauce());
  const fs::path path = dir / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Cells written so far (code 0 in grey on black is a cell nothing wrote).
int Written(const Dump& d) {
  int written = 0;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      written += d.Char(column, row) != 0 || d.Attr(column, row) != 0x07;
  return written;
}

// 25 rows of letters in changing colours, every byte a cell.
std::string Letters() {
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    if (i % 100 == 0) text += "\x1b[" + std::to_string(31 + i / 100 % 7) + "m";
    text += static_cast<char>('A' + i % 26);
  }
  return text;
}

TEST(ViewerPlayback, BytesArriveAtTheRateAndTheEndIsTheStillView) {
  const fs::path dir = e2e::ScratchDirectory();
  const std::string text = Letters();
  e2e::RunOptions options;
  options.view = {WriteText(dir, "letters.ans", text)};
  const auto still = e2e::Run("idle\ndump still\nkey Esc\nidle\n", options);
  options.baud = 14400;
  const auto run = e2e::Run("wait 500\ndump half\nwait 2000\ndump end\nkey Esc\nidle\n", options);
  ASSERT_EQ(run.exitCode, 0);
  // 14400 bits a second, 10 a byte: 720 bytes in 500 ms, the escapes (7 of 4 bytes) with them.
  const int half = Written(run["half"]);
  EXPECT_GE(half, 700 - 28);
  EXPECT_LE(half, 740);
  EXPECT_EQ(run["end"].cells, still["still"].cells);
  EXPECT_EQ(Written(run["end"]), 2000);
}

TEST(ViewerPlayback, CursorMovesRedrawWhatCameBefore) {
  const fs::path dir = e2e::ScratchDirectory();
  e2e::RunOptions options;
  options.view = {
      WriteText(dir, "over.ans", std::string(10, 'A') + "\x1b[1;1H" + std::string(10, 'B'))};
  options.baud = 300;  // 30 bytes a second
  const auto run = e2e::Run(
      "wait 300\ndump early\nwait 400\ndump later\nwait 1000\ndump end\n"
      "key Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run["early"].Chars(1, 1, 10), std::string(8, 'A') + std::string(2, '\0'));
  // Part of the way through the B's: some over the A's, the rest of the A's still there.
  const std::string later = run["later"].Chars(1, 1, 10);
  EXPECT_EQ(later.find_first_not_of('B'), later.find('A')) << later;
  EXPECT_GE(later.find('A'), 2u) << later;
  EXPECT_EQ(later.substr(later.find('A')), std::string(10 - later.find('A'), 'A')) << later;
  EXPECT_EQ(run["end"].Chars(1, 1, 10), std::string(10, 'B'));
}

TEST(ViewerPlayback, SpacePausesAndGoesOnEnterFinishesAndSpacePlaysAgain) {
  const fs::path dir = e2e::ScratchDirectory();
  e2e::RunOptions options;
  options.view = {WriteText(dir, "letters.ans", Letters())};
  // Without --baud a file is still until Space plays it, at 14400.
  const auto run = e2e::Run(
      "idle\ndump still\nkey Space\nwait 300\nkey Space\nwait 50\ndump paused\nwait 1000\n"
      "dump still-paused\nkey Space\nwait 300\ndump going\nkey Enter\nwait 50\ndump finished\n"
      "key Space\nwait 100\ndump again\nkey Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Written(run["still"]), 2000);
  const int paused = Written(run["paused"]);
  EXPECT_GT(paused, 350);
  EXPECT_LT(paused, 550);
  EXPECT_EQ(Written(run["still-paused"]), paused) << "nothing arrives while paused";
  EXPECT_GT(Written(run["going"]), paused + 350);
  EXPECT_EQ(run["finished"].cells, run["still"].cells);
  EXPECT_LT(Written(run["again"]), 200) << "Space on the still file plays it from the start";
}

// Decodes a GIF's frames into the last picture; the frame count through `frames`.
std::vector<std::uint32_t> LastPicture(const fs::path& path, int& frames, int& width) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot read " << path;
    return {};
  }
  width = gif->SWidth;
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
  frames = gif->ImageCount;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType& c = map->Colors[image.RasterBits[y * d.Width + x]];
        canvas[static_cast<std::size_t>((d.Top + y) * gif->SWidth + d.Left + x)] =
            static_cast<std::uint32_t>(c.Red) << 16 | static_cast<std::uint32_t>(c.Green) << 8 |
            c.Blue;
      }
  }
  DGifCloseFile(gif, &error);
  return canvas;
}

TEST(ViewerPlayback, TheRecorderMakesAGifOfThePlaybackEndingInTheStillView) {
  const fs::path dir = e2e::ScratchDirectory();
  e2e::RunOptions options;
  options.view = {WriteText(dir, "letters.ans", Letters())};
  options.baud = 28800;
  const fs::path gif = dir / "played.gif", shot = dir / "end.png";
  const auto run = e2e::Run("record " + gif.string() + "\nwait 1000\nstop\nscreenshot " +
                                shot.string() + "\nkey Esc\nidle\n",
                            options);
  ASSERT_EQ(run.exitCode, 0);
  int frames = 0, width = 0;
  const std::vector<std::uint32_t> last = LastPicture(gif, frames, width);
  // 2000 bytes at 2880 a second: 694 ms, a picture every 20 ms.
  EXPECT_GE(frames, 30);
  PngPixels end;
  ASSERT_TRUE(ReadPng(shot.string(), end));
  EXPECT_EQ(width, end.width);
  EXPECT_EQ(last, end.pixels);
}

}  // namespace
