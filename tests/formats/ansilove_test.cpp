// SPDX-License-Identifier: MIT
// korvan's exports rendered by a renderer nobody here wrote: Debian's ansilove. Its pictures
// of the .XB exports (which carry korvan's font and palette) must equal korvan's own previews
// on the 8-pixel columns it draws; its pictures of the .ANS and .BIN exports (drawn in its
// own built-in font; 9-pixel columns for the .ANS files, as their SAUCE records ask) may differ
// only where that font differs from korvan's: redrawn by korvan's renderer in ansilove's glyphs,
// they match to the pixel. The pixel counts per file are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "formats/ascii.h"
#include "formats/bin.h"
#include "formats/kvs_picture.h"
#include "formats/scene_file.h"
#include "platform/dac.h"
#include "tests/formats/ansilove_support.h"
#include "tests/formats/png_file.h"
#include "tools/artc/asset_files.h"
#include "tools/korvan-assets/resource_table.h"
#include "tools/scene/magazine_look.h"
#include "tools/scene/picture_preview.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWork = fs::path(KORVAN_TEST_WORK_DIR) / "ansilove";

using ansilove::Differences;
using ansilove::Load;
using ansilove::Quoted;
using ansilove::Shell;

std::vector<fs::path> ShippedSources() {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::recursive_directory_iterator(KORVAN_ASSETS_DIR))
    if (entry.path().extension() == ".kvs") sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

PngPixels Pixels(const PreviewImage& image) { return {image.width, image.height, image.pixels}; }

std::set<std::uint32_t> StandardColours() {
  std::set<std::uint32_t> colours;
  for (const auto& e : formats::StandardPalette())
    colours.insert(std::uint32_t{pc::DacTo8Bit(e[0])} << 16 |
                   std::uint32_t{pc::DacTo8Bit(e[1])} << 8 | pc::DacTo8Bit(e[2]));
  return colours;
}

long ColoursOutsidePalette(const PngPixels& png) {
  static const std::set<std::uint32_t> standard = StandardColours();
  return std::count_if(png.pixels.begin(), png.pixels.end(),
                       [](std::uint32_t p) { return standard.count(p) == 0; });
}

formats::Font AnsiloveFont() { return ansilove::BuiltInFont(kWork); }

class AnsiloveTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!ansilove::Installed())
      FAIL() << "ansilove is not installed: apt-get install ansilove (scripts/test.sh does)";
    fs::create_directories(kWork);
  }
  const std::string artfile_ = Quoted(KORVAN_ARTFILE_TOOL);
  const std::string assets_ = Quoted(KORVAN_ASSETS_TOOL);
};

TEST_F(AnsiloveTest, XBinExportsOfEverySourceMatchThePreviewPixelForPixel) {
  const std::vector<fs::path> sources = ShippedSources();
  ASSERT_EQ(sources.size(), 16u);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string name = sources[i].stem().string();
    const std::string font = std::to_string(i % 5 + 1);  // every font travels in some file
    const fs::path xb = kWork / (name + ".xb");
    ASSERT_TRUE(
        Shell(artfile_ + " export " + Quoted(sources[i]) + " " + Quoted(xb) + " --font " + font));
    ASSERT_TRUE(Shell(artfile_ + " preview " + Quoted(sources[i]) + " " +
                      Quoted(kWork / (name + ".png")) + " --font " + font));
    ASSERT_TRUE(Shell("ansilove -q " + Quoted(xb) + " -o " + Quoted(kWork / (name + ".xb.png"))));
    const long differ =
        Differences(Load(kWork / (name + ".png")), Load(kWork / (name + ".xb.png")), 8);
    std::cout << "ansilove " << name << ".xb (font " << font << "): " << differ
              << " pixels differ\n";
    EXPECT_EQ(differ, 0) << name;
  }
}

TEST_F(AnsiloveTest, XBinExportsOfTheBuiltInScreensMatchTheirPreviews) {
  int screens = 0;
  for (const ResourceEntry& entry : ResourceTable()) {
    if (entry.preview != PreviewKind::Screen && entry.preview != PreviewKind::Crunched) continue;
    const std::string name(entry.name);
    const fs::path xb = kWork / (name + ".xb");
    const fs::path preview = kWork / (name + ".png");
    ASSERT_TRUE(Shell(assets_ + " export " + name + " " + Quoted(xb) + " --font 2"));
    ASSERT_TRUE(Shell(assets_ + " preview " + name + " " + Quoted(preview) + " --font 2"));
    ASSERT_TRUE(Shell("ansilove -q " + Quoted(xb) + " -o " + Quoted(kWork / (name + ".xb.png"))));
    EXPECT_EQ(Differences(Load(preview), Load(kWork / (name + ".xb.png")), 8), 0) << name;
    ++screens;
  }
  EXPECT_EQ(screens, 6);
}

TEST_F(AnsiloveTest, AnsiAndBinExportsDifferOnlyWhereItsFontDiffers) {
  const formats::Font theirs = AnsiloveFont();
  for (const fs::path& source : ShippedSources()) {
    const std::string name = source.stem().string();
    const formats::Picture picture =
        formats::PictureOfKvs(ReadKvs(source.string(), {.height = 0, .allowUnwritten = true}));
    const PngPixels ours = Pixels(RenderPicture(picture, formats::SystemFont()));
    const PngPixels inTheirFont = Pixels(RenderPicture(picture, theirs));
    // ansilove takes an .ANS's 9-pixel letter spacing from the record, and draws a .BIN in
    // 8-pixel columns whatever the record says.
    for (const auto& [format, cellWidth] : {std::pair{"ans", 9}, std::pair{"bin", 8}}) {
      const fs::path file = kWork / (name + "." + format);
      const fs::path png = kWork / (name + "." + format + ".png");
      ASSERT_TRUE(Shell(artfile_ + " export " + Quoted(source) + " " + Quoted(file)));
      // -S: the width and the 9-pixel letter spacing come from the SAUCE record.
      ASSERT_TRUE(Shell("ansilove -q -S " + Quoted(file) + " -o " + Quoted(png)));
      const PngPixels rendered = Load(png);
      const long byFont = Differences(ours, rendered, cellWidth);
      const long otherwise = Differences(inTheirFont, rendered, cellWidth);
      const long offPalette = ColoursOutsidePalette(rendered);
      std::cout << "ansilove " << name << "." << format << ": " << byFont
                << " pixels differ from korvan's preview, " << otherwise
                << " once drawn in ansilove's font; " << offPalette
                << " pixels outside the 16 standard colours\n";
      EXPECT_EQ(otherwise, 0) << name << "." << format;
      EXPECT_EQ(offPalette, 0) << name << "." << format;
    }
  }
}

// The formats korvan has more readers than writers for: each shipped source exported through
// korvan-artfile, read back by korvan's reader and drawn by korvan's renderer, against
// ansilove's picture of the same file, cell for cell. Artworx and iCE Draw files carry
// korvan's font and palette, so the pictures are equal on the 8-pixel columns as they are;
// PCBoard and TundraDraw are drawn in ansilove's own font, so korvan's cells are drawn in it
// too. ansilove shows PCBoard's background digits 8-F bright whatever the record says (korvan
// blinks them unless the record's iCE flag is set, as a board's screen did), so those cells
// are drawn bright for the comparison.
TEST_F(AnsiloveTest, EveryFormatKorvanWritesReadsAsAnsiloveDrawsIt) {
  const formats::Font theirs = AnsiloveFont();
  int compared = 0;
  for (const fs::path& source : ShippedSources()) {
    const std::string name = source.stem().string();
    for (const formats::SceneFormatInfo& info : formats::kSceneFormats) {
      const std::string extension(info.extensions[0]);
      if (!info.written || extension == "ans" || extension == "bin" || extension == "xb")
        continue;  // .ANS, .BIN and .XB: the tests above
      SCOPED_TRACE(name + "." + extension);
      const fs::path file = kWork / (name + "." + extension);
      const fs::path png = kWork / (name + "." + extension + ".png");
      ASSERT_TRUE(Shell(artfile_ + " export " + Quoted(source) + " " + Quoted(file)));
      ASSERT_TRUE(Shell("ansilove -q " + Quoted(file) + " -o " + Quoted(png)));
      std::ifstream in(file, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      formats::ReadResult read = formats::ReadScene(info.format, bytes);
      ASSERT_EQ(read.damage, "");
      formats::Picture& picture = read.picture;
      if (info.format == formats::SceneFormat::PcBoard) picture.iceColours = true;
      const formats::Font font = info.carriesFont ? *picture.font : theirs;
      const long differ = Differences(Pixels(RenderPicture(picture, font)), Load(png), 8);
      std::cout << "ansilove " << name << "." << extension << ": " << differ << " pixels differ\n";
      EXPECT_EQ(differ, 0);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 16 * 4);
}

// Plain text files, which korvan reads and does not write: every code that is not a line
// control, in lines of every length up to the width, in grey on black in ansilove's font.
TEST_F(AnsiloveTest, PlainTextReadsAsAnsiloveDrawsIt) {
  const formats::Font theirs = AnsiloveFont();
  std::string text;
  for (int line = 0; line < 12; ++line) {
    for (int i = 0; i < (line == 0 ? 80 : line * 6 + 3); ++i) {
      int code = 32 + (line * 37 + i * 11) % 224;
      if (code == 26 || code == 27) code = 'x';
      text += static_cast<char>(code);
    }
    text += "\r\n";
  }
  text += "\x01\x02\x03\x18\x1e\x7f last line";
  for (const char* ending : {"asc", "nfo", "diz"}) {
    SCOPED_TRACE(ending);
    const fs::path file = kWork / (std::string("text.") + ending);
    std::ofstream(file, std::ios::binary) << text;
    const fs::path png = kWork / (std::string("text.") + ending + ".png");
    ASSERT_TRUE(Shell("ansilove -q " + Quoted(file) + " -o " + Quoted(png)));
    const formats::ReadResult read =
        formats::ReadScene(*formats::SceneFormatOfName(file.string()),
                           std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(read.damage, "");
    EXPECT_EQ(read.picture.height, 14) << "the full first line wraps, and its CR LF adds a row";
    EXPECT_EQ(Differences(Pixels(RenderPicture(read.picture, theirs)), Load(png), 8), 0);
  }
}

}  // namespace
