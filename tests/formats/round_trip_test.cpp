// SPDX-License-Identifier: MIT
// Every shipped source through every format and back: .XB and .ANS give the source back byte
// for byte, comments included; .BIN (which carries no comment block) its picture. The shipped
// fonts through PSF2 and raw 8x16 and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/kvs_picture.h"
#include "formats/psf.h"
#include "formats/raw_font.h"
#include "formats/scene_file.h"
#include "tools/artc/asset_files.h"
#include "tools/scene/magazine_look.h"

namespace {

namespace fs = std::filesystem;

// Sends each shipped source from text to picture, to a scene file and back to text, and each
// screen font through PSF2 and raw bytes. Shipped collects the inputs by extension from the assets
// tree and sorts them, since directory order is unspecified. Comparisons are made on the source's
// own form, text or BDF glyphs, so the conversions to and from a picture or font are checked along
// with the formats.
std::vector<fs::path> Shipped(const char* extension) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(KORVAN_ASSETS_DIR))
    if (entry.path().extension() == extension) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Cuts the comment lines above the header. If the text already starts with the header, find gives
// npos, and npos + 1 is 0, so the whole text is returned.
std::string FromHeader(const std::string& text) { return text.substr(text.find("\nkvs ") + 1); }

TEST(SourceRoundTrip, EveryShippedSourceComesBack) {
  const std::vector<fs::path> sources = Shipped(".kvs");
  // Without the count, an empty list would let the loop pass with nothing checked.
  ASSERT_EQ(sources.size(), 16u);
  for (const fs::path& path : sources) {
    const std::string text = ReadTextFile(path.string());
    const formats::KvsImage source =
        formats::ParseKvs(path.string(), text, {.height = 0, .allowUnwritten = true});
    formats::Picture picture = formats::PictureOfKvs(source);
    picture.font = MagazineFont(3);
    picture.palette = formats::StandardPalette();
    for (const auto format :
         {formats::SceneFormat::XBin, formats::SceneFormat::Ansi, formats::SceneFormat::Bin}) {
      const std::vector<std::uint8_t> file = formats::WriteScene(format, picture);
      const formats::ReadResult read = formats::ReadScene(format, file);
      EXPECT_EQ(read.damage, "") << path;
      const std::string again = formats::KvsOfPicture(read.picture);
      if (format == formats::SceneFormat::Bin) {
        EXPECT_EQ(FromHeader(again), FromHeader(text)) << path << " as .BIN";
      } else {
        EXPECT_EQ(again, text) << path << " as format " << static_cast<int>(format);
      }
    }
  }
}

TEST(SourceRoundTrip, UnwrittenCellsAndSauceFieldsAsComments) {
  // The last cell of row 0 is a space with a dot in both colour planes, which marks it unwritten.
  const std::string text = "# title: Test\n# ice: yes\n# a free comment\nkvs 80x2\nchars:\n" +
                           std::string(79, 'a') + " |\n" + std::string(80, 'b') + "|\nfg:\n" +
                           std::string(79, '1') + ".|\n" + std::string(80, 'F') + "|\nbg:\n" +
                           std::string(79, '9') + ".|\n" + std::string(80, '0') + "|\n";
  const formats::Picture picture = formats::PictureOfKvs(
      formats::ParseKvs("t.kvs", text, {.height = 0, .allowUnwritten = true}));
  EXPECT_EQ(picture.At(79, 0), formats::kUnwrittenCell);
  // Background 9 is the high four bits and foreground 1 the low; a background above 7 goes with
  // the ice flag set in the text.
  EXPECT_EQ(picture.At(0, 0), (formats::Cell{'a', 0x91}));
  EXPECT_TRUE(picture.iceColours);
  ASSERT_TRUE(picture.sauce);
  EXPECT_EQ(picture.sauce->title, "Test");
  EXPECT_EQ(picture.sauce->comments, std::vector<std::string>{"a free comment"});
  EXPECT_TRUE(picture.sauce->NineDots());
  // The importer writes the keys first, then the comments, then the ice flag.
  EXPECT_EQ(formats::KvsOfPicture(picture).substr(0, 46),
            "# title: Test\n# a free comment\n# ice: yes\nkvs ");
  formats::Picture wide = picture;
  // Only the width changes; 160 cells remain where 81 by 2 would need 162, and the conversion must
  // throw.
  wide.width = 81;
  EXPECT_THROW(formats::KvsOfPicture(wide), formats::KvsError);
}

TEST(FontRoundTrip, ShippedFontsThroughPsf2AndRaw) {
  // The five screen fonts (assets/fonts/viewer holds the viewer's fonts of other heights).
  std::vector<fs::path> fonts = Shipped(".bdf");
  std::erase_if(fonts, [](const fs::path& p) { return p.parent_path().filename() != "fonts"; });
  ASSERT_EQ(fonts.size(), 5u);
  for (const fs::path& path : fonts) {
    const bdf::Font source = bdf::Read(path.string());
    const formats::Font font = FontOfBdf(source);
    const formats::FontReadResult psf = formats::ReadPsf(formats::WritePsf2(font));
    const formats::FontReadResult raw = formats::ReadRawFont(formats::WriteRawFont(font));
    EXPECT_EQ(psf.damage, "") << path;
    // Converting back to BDF lets the glyphs be compared in the source's form; the name x plays no
    // part.
    EXPECT_EQ(BdfOfFont(psf.font, "x").glyphs, source.glyphs) << path;
    EXPECT_EQ(BdfOfFont(raw.font, "x").glyphs, source.glyphs) << path;
  }
}

}  // namespace
