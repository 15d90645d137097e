// SPDX-License-Identifier: MIT
#include "resources/load_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/machine.h"
#include "platform/video.h"
#include "resources/resources.h"

namespace {

// Runs LoadFont on a machine made anew for each test and compares the glyph rows of its video
// adapter with FontTables. FontMemory copies all 256 glyphs of 16 rows, so a test can keep the
// state from before a load and see what stayed untouched. The machine is declared before the scope
// built from it, so it is constructed first and destroyed last.
class LoadFontTest : public ::testing::Test {
 protected:
  LoadFontTest() : scope_(machine_) {}

  std::array<std::uint8_t, 256 * 16> FontMemory() const {
    std::array<std::uint8_t, 256 * 16> rows{};
    for (int code = 0; code < 256; ++code)
      std::memcpy(&rows[static_cast<std::size_t>(code) * 16], machine_.vga().GlyphRows(code), 16);
    return rows;
  }
  const std::uint8_t* Glyph(int code) const { return machine_.vga().GlyphRows(code); }
  // Fonts count from 1 and their tables start at code 33: code 211 of font 3 is at byte (211 - 33)
  // * 16 = 2848 of FontTables[2]. Lower codes have no entry, so callers must rule them out first.
  static const std::uint8_t* TableGlyph(int font, int code) {
    return FontTables[static_cast<std::size_t>(font - 1)].data() + (code - 33) * 16;
  }

  pc::Machine machine_;
  pc::MachineScope scope_;
};

TEST_F(LoadFontTest, NumbersOutsideOneToFiveDoNothingAndTakeNoMemory) {
  const auto before = FontMemory();
  for (std::uint8_t n : {0, 6, 255}) {
    LoadFont(n);
    EXPECT_EQ(FontMemory(), before) << int{n};
    EXPECT_TRUE(machine_.heap.InUse().empty());
  }
}

TEST_F(LoadFontTest, LoadsCodes33To255ButSparesTheGaugeCodes) {
  GlyphBitmap gauge;
  gauge.lines.fill(0x5A);
  // Written before the snapshot, so a load that touched either code would differ from it.
  WriteGlyph(198, gauge);
  WriteGlyph(199, gauge);
  const auto before = FontMemory();
  for (std::uint8_t font = 1; font <= 5; ++font) {
    LoadFont(font);
    for (int code = 0; code < 256; ++code) {
      if (code < 33 || code == 198 || code == 199) {
        EXPECT_EQ(std::memcmp(Glyph(code), &before[static_cast<std::size_t>(code) * 16], 16), 0)
            << "font " << int{font} << " code " << code;
      } else {
        EXPECT_EQ(std::memcmp(Glyph(code), TableGlyph(font, code), 16), 0)
            << "font " << int{font} << " code " << code;
      }
    }
    EXPECT_TRUE(machine_.heap.InUse().empty());  // the staging block is given back
  }
}

TEST_F(LoadFontTest, RestoresTheLogoCodesAfterTheyWereRewritten) {
  LoadFont(3);
  GlyphBitmap logo;
  logo.lines.fill(0xFF);
  for (int code = 211; code <= 218; ++code) WriteGlyph(static_cast<std::uint8_t>(code), logo);
  LoadFont(3);
  for (int code = 211; code <= 218; ++code)
    EXPECT_EQ(std::memcmp(Glyph(code), TableGlyph(3, code), 16), 0) << code;
}

}  // namespace
