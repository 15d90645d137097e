// SPDX-License-Identifier: MIT
// The BDF reader behind fontc: placing glyph boxes in the 8x16 cell and refusing
// malformed fonts with a message that says what is wrong.
#include "tools/fontc/bdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class BdfReadTest : public ::testing::Test {
 protected:
  // A valid font written by the writer: code c has c in scan line 0.
  void SetUp() override {
    bdf::Font font;
    font.name = "Test";
    for (int code = 0; code < bdf::kCodes; ++code)
      font.glyphs[static_cast<std::size_t>(code)][0] = static_cast<std::uint8_t>(code);
    bdf::Write(path_, font, "");
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    valid_ = text.str();
  }

  void WriteFont(const std::string& text) {
    std::ofstream out(path_);
    out << text;
  }

  // The valid font with the first occurrence of `from` replaced by `to`.
  std::string Edited(const std::string& from, const std::string& to) const {
    std::string text = valid_;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  }

  // The valid font with the glyph of `code` given by `body` (BBX line, BITMAP and rows).
  std::string WithGlyph(int code, const std::string& body) const {
    const std::string start = "STARTCHAR c" + std::to_string(code) + "\n";
    const auto from = valid_.find(start);
    const auto to = valid_.find("ENDCHAR\n", from);
    return valid_.substr(0, from) + start + "ENCODING " + std::to_string(code) + "\n" + body +
           valid_.substr(to);
  }

  // One file per test: ctest runs the tests of this fixture in parallel processes.
  std::string path_ = ::testing::TempDir() + "bdf_read_test_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bdf";
  std::string valid_;
};

TEST_F(BdfReadTest, ReadsBackWhatTheWriterWrote) {
  const bdf::Font font = bdf::Read(path_);
  EXPECT_EQ(font.name, "Test");
  for (int code = 0; code < bdf::kCodes; ++code) {
    EXPECT_EQ(font.glyphs[static_cast<std::size_t>(code)][0], code);
    EXPECT_EQ(font.glyphs[static_cast<std::size_t>(code)][15], 0);
  }
}

// A glyph box smaller than the cell lands at its offsets from the baseline, which lies four
// scan lines above the bottom of the cell.
TEST_F(BdfReadTest, PlacesASmallGlyphBoxByItsOffsets) {
  WriteFont(WithGlyph('A', "BBX 3 2 2 1\nBITMAP\nE0\nA0\n"));
  const bdf::Glyph expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x38, 0x28, 0, 0, 0, 0, 0};
  EXPECT_EQ(bdf::Read(path_).glyphs['A'], expected);
}

TEST_F(BdfReadTest, RejectsMalformedFonts) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"cell of another size", Edited("FONTBOUNDINGBOX 8 16", "FONTBOUNDINGBOX 8 14"),
       "expected 8x16"},
      {"glyph taller than the cell",
       Edited("BBX 8 16 0 -4\nBITMAP\n41", "BBX 8 17 0 -4\nBITMAP\n41"), "does not fit"},
      {"bad hex digit", Edited("BITMAP\n41\n", "BITMAP\n4G\n"), "bad hex digit"},
      {"short bitmap row", Edited("BITMAP\n41\n", "BITMAP\n4\n"), "hex digits"},
      {"code defined twice", Edited("ENCODING 66\n", "ENCODING 65\n"), "code 65 defined twice"},
      {"encoding out of range", Edited("ENCODING 66\n", "ENCODING 256\n"), "code 0-255"},
      {"fewer glyphs than codes", Edited("CHARS 256", "CHARS 255"), "CHARS must be 256"},
      {"file cut short", valid_.substr(0, valid_.size() / 2), "unexpected end of file"},
  };
  for (const auto& c : cases) {
    WriteFont(c.text);
    try {
      bdf::Read(path_);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const bdf::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << c.what;
    }
  }
}

TEST_F(BdfReadTest, NamesAMissingCode) {
  const auto from = valid_.find("STARTCHAR c200\n");
  const auto to = valid_.find("ENDCHAR\n", from) + 8;
  WriteFont(valid_.substr(0, from) + valid_.substr(to));  // CHARS still says 256
  EXPECT_THROW(
      {
        try {
          bdf::Read(path_);
        } catch (const bdf::Error& e) {
          EXPECT_NE(std::string(e.what()).find("missing glyph for code 200"), std::string::npos)
              << e.what();
          throw;
        }
      },
      bdf::Error);
}

}  // namespace
