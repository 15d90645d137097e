// SPDX-License-Identifier: MIT
// PSF and raw 8x16 fonts: written and read back, placed by their Unicode tables, and cut files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/psf.h"
#include "formats/raw_font.h"
#include "platform/cp437.h"

namespace formats {
namespace {

// Checks that PSF and raw fonts end up as glyphs indexed by code page 437 code. Patterned fonts go
// through the writers and back, while other files are spelled out byte by byte or made by changing
// a good one. Where a PSF file has a Unicode table, the table decides which glyph serves a code
// from 1 up, whatever the glyph's position in the file; without a table, the position is the code.
Font Patterned(int height) {
  Font f;
  f.height = height;
  // Adding the glyph number to the pattern keeps the first bytes of all 256 glyphs apart: at
  // height 16 each is 497 more than the last, or 241 after the wrap, an odd step.
  for (int i = 0; i < 256 * height; ++i)
    f.glyphs.push_back(static_cast<std::uint8_t>(i * 31 + i / height));
  return f;
}

std::vector<std::uint8_t> Glyph(int height, std::uint8_t fill) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(height), fill);
}

TEST(Psf, Psf2SurvivesAWriteAndARead) {
  const Font font = Patterned(16);
  const std::vector<std::uint8_t> file = WritePsf2(font);
  ASSERT_GE(file.size(), 32u + 4096u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4),
            (std::vector<std::uint8_t>{0x72, 0xB5, 0x4A, 0x86}));
  EXPECT_EQ(file[16], 0) << "256 glyphs";
  EXPECT_EQ(file[17], 1);
  EXPECT_EQ(file[24], 16) << "height";
  EXPECT_EQ(file[28], 8) << "width";
  // The table: code 0 has no code point, code 1 is U+263A, code 32 the space.
  EXPECT_EQ(file[32 + 4096], 0xFF);
  // Code 0's entry is only its closing 0xFF, so code 1's starts one byte later, with U+263A in
  // UTF-8.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 32 + 4096 + 1, file.begin() + 32 + 4096 + 5),
            (std::vector<std::uint8_t>{0xE2, 0x98, 0xBA, 0xFF}));
  const FontReadResult read = ReadPsf(file);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.font.height, 16);
  EXPECT_EQ(read.font.glyphs, font.glyphs);
}

// A PSF1 font whose glyphs are in another order than code page 437: its table places them.
TEST(Psf, Psf1GlyphsArePlacedByTheirCodePoints) {
  // Mode 2 announces a Unicode table, and the glyphs are 8 bytes each.
  std::vector<std::uint8_t> file = {0x36, 0x04, 0x02, 8};
  for (int glyph = 0; glyph < 256; ++glyph) {
    const std::vector<std::uint8_t> g = Glyph(8, static_cast<std::uint8_t>(255 - glyph));
    file.insert(file.end(), g.begin(), g.end());
  }
  for (int glyph = 0; glyph < 256; ++glyph) {
    const int code = 255 - glyph;  // glyph k draws code 255 - k
    if (code != 0) {
      const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(code));
      file.push_back(static_cast<std::uint8_t>(cp));
      file.push_back(static_cast<std::uint8_t>(cp >> 8));
    }
    // 0xFFFE opens a sequence and 0xFFFF ends the glyph's entry. Were the sequence read as a plain
    // code point, every glyph would claim the letter A.
    file.insert(file.end(), {0xFE, 0xFF, 0x41, 0x00});  // a sequence, ignored
    file.insert(file.end(), {0xFF, 0xFF});
  }
  const FontReadResult read = ReadPsf(file);
  EXPECT_EQ(read.font.height, 8);
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(read.font.glyphs[static_cast<std::size_t>(code * 8)], code) << code;
  EXPECT_EQ(read.font.glyphs[0], 255) << "code 0 takes the file's first glyph";
}

TEST(Psf, WithoutATableTheFirst256GlyphsAreCodes0To255) {
  std::vector<std::uint8_t> file = WritePsf2(Patterned(14));
  // The table's bytes stay at the end of the file; with the flag cleared they are passed over
  // without a damage report.
  file[12] = 0;  // flags: no table
  const FontReadResult read = ReadPsf(file);
  EXPECT_EQ(read.damage, "");
  EXPECT_EQ(read.font.glyphs, Patterned(14).glyphs);
}

TEST(Psf, DamagedFiles) {
  const std::vector<std::uint8_t> good = WritePsf2(Patterned(16));
  // Fields are stored low byte first, so one byte can make a large value: 0x70 at offset 9 turns
  // the header size 32 into 28704.
  const auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> f = good;
    f[at] = value;
    return f;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::string damage;
  };
  const Case cases[] = {
      {"not a font", {1, 2, 3}, "not a PSF font (a compressed .psf.gz must be unpacked first)"},
      {"wide glyphs", changed(28, 9), "the glyph width 9 is not 1 to 8"},
      {"tall glyphs", changed(24, 40), "the glyph height 40 is not 1 to 32"},
      {"glyph size", changed(20, 15), "the glyph size does not match the height"},
      {"header size", changed(9, 0x70), "the header size is wrong"},
      {"glyph count", changed(19, 0x7F), "more than 65536 glyphs"},
      {"cut glyphs", std::vector<std::uint8_t>(good.begin(), good.begin() + 32 + 100 * 16),
       "the file ends after 100 of 256 glyphs"},
      {"PSF1 height 0", {0x36, 0x04, 0x00, 0}, "the glyph height 0 is not 1 to 32"},
  };
  for (const Case& c : cases) {
    const FontReadResult read = ReadPsf(c.file);
    EXPECT_EQ(read.damage, c.damage) << c.what;
    // A damaged file gives either no glyphs or all 256, so a caller that finds any can look up
    // every code.
    EXPECT_TRUE(read.font.glyphs.empty() || read.font.Count() == 256) << c.what;
  }
  // A table missing code points: those codes are blank and said so.
  std::vector<std::uint8_t> partial(good.begin(), good.begin() + 32 + 4096);
  // Codes 1 to 255 are then missing; code 0 is not counted, since it takes the first glyph.
  partial.insert(partial.end(), 256, 0xFF);  // every glyph with no code point
  EXPECT_EQ(ReadPsf(partial).damage,
            "255 codes have no glyph in the font (the first is 1); they are left blank");
}

TEST(RawFont, Exactly4096Bytes) {
  const Font font = Patterned(16);
  const std::vector<std::uint8_t> file = WriteRawFont(font);
  EXPECT_EQ(file, font.glyphs);
  EXPECT_EQ(ReadRawFont(file).damage, "");
  EXPECT_EQ(ReadRawFont(file).font.glyphs, font.glyphs);
  const FontReadResult shortFile = ReadRawFont(std::vector<std::uint8_t>(100, 0xAA));
  EXPECT_EQ(shortFile.damage, "a raw 8x16 font is 4096 bytes, this file has 100");
  EXPECT_EQ(shortFile.font.glyphs.size(), 4096u);
  EXPECT_EQ(shortFile.font.glyphs[99], 0xAA);
  EXPECT_EQ(shortFile.font.glyphs[100], 0);
}

}  // namespace
}  // namespace formats
