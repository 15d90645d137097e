// SPDX-License-Identifier: MIT
// The encoder: what it writes always decodes back, it finds the short forms, and padding.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "decoded_screen.h"

namespace {

ScreenImage Filled(std::uint8_t character, std::uint8_t attribute) {
  ScreenImage s{};
  for (std::size_t i = 0; i < s.size(); i += 2) {
    s[i] = character;
    s[i + 1] = attribute;
  }
  return s;
}

// Screens that stress different paths: runs of every kind, control-code characters, blink,
// row-crossing runs and noise.
struct ScreenCase {
  const char* name;
  ScreenImage image;
};
// Test output names the case instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

std::vector<ScreenCase> Screens() {
  std::vector<ScreenCase> out;
  out.push_back({"BlankBlack", Filled(' ', 0x00)});
  out.push_back({"BlinkingShade", Filled(0xB2, 0xCE)});
  std::mt19937 rng(1993);
  for (const char* name : {"Noise1", "Noise2"}) {
    ScreenImage s{};
    for (auto& b : s) b = static_cast<std::uint8_t>(rng());
    out.push_back({name, s});
  }
  {
    // Runs of random length of a few characters, including control codes and blanks.
    ScreenImage s{};
    const std::uint8_t chars[] = {' ', 0, 24, 25, 26, 31, 'A', 0xDB, 0xFF};
    std::size_t i = 0;
    while (i < s.size()) {
      const std::uint8_t ch = chars[rng() % std::size(chars)];
      const auto attr = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : 0x17);
      for (unsigned n = rng() % 400 + 1; n > 0 && i < s.size(); --n, i += 2) {
        s[i] = ch;
        s[i + 1] = attr;
      }
    }
    out.push_back({"MixedRuns", s});
  }
  return out;
}

class RoundTrip : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RoundTrip, ExactEncodingDecodesToTheSameScreen) {
  const ScreenImage& image = GetParam().image;
  const std::vector<std::uint8_t> stream = CrunchScreen(image);
  ASSERT_LE(stream.size(), 0xFFFFu);
  const DecodedTestScreen back(stream);
  EXPECT_EQ(back.WrittenCount(), 2000);
  EXPECT_EQ(back.image, image);
}

TEST_P(RoundTrip, RowWidthsAndBlankForegroundsAreHonoured) {
  const ScreenImage& image = GetParam().image;
  std::mt19937 rng(7);
  RowWidths widths{};
  for (auto& w : widths) w = static_cast<std::uint8_t>(rng() % 3 == 0 ? 80 : rng() % 81);
  widths[3] = 0;
  CrunchOptions options;
  options.anyBlankForeground = true;
  const DecodedTestScreen back(CrunchScreen(image, widths, options));
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool wanted = c <= widths[static_cast<std::size_t>(r - 1)];
      ASSERT_EQ(back.Written(c, r), wanted) << c << "," << r;
      if (!wanted) continue;
      const int at = CellOffset(c, r);
      ASSERT_EQ(back.Char(c, r), image[static_cast<std::size_t>(at)]);
      const std::uint8_t mask = image[static_cast<std::size_t>(at)] == ' ' ? 0x70 : 0xFF;
      ASSERT_EQ(back.Attr(c, r) & mask, image[static_cast<std::size_t>(at) + 1] & mask)
          << c << "," << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Crunch, RoundTrip, ::testing::ValuesIn(Screens()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CrunchEncoder, FindsTheShortForms) {
  // A whole black screen of blanks needs no colour code: eight blank runs.
  EXPECT_EQ(CrunchScreen(Filled(' ', 0x00)).size(), 16u);
  // One colour code and one run per 256 cells.
  EXPECT_EQ(CrunchScreen(Filled('A', 0x0F)).size(), 1u + 8 * 3);
  // Two cells differing in foreground: fg, bg, char, fg, char.
  ScreenImage two = Filled(' ', 0x00);
  two[0] = 'a';
  two[1] = 0x1F;
  two[2] = 'b';
  two[3] = 0x1E;
  RowWidths widths{};
  widths[0] = 2;
  EXPECT_EQ(CrunchScreen(two, widths).size(), 5u);
  // Blanks of many foregrounds on one background are one run when the foreground may vary.
  ScreenImage stripes = Filled(' ', 0x00);
  for (int i = 0; i < 80; ++i)
    stripes[static_cast<std::size_t>(i) * 2 + 1] = static_cast<std::uint8_t>(i % 16 | (i % 2) << 7);
  widths = {};
  widths[0] = 80;
  CrunchOptions loose;
  loose.anyBlankForeground = true;
  EXPECT_EQ(CrunchScreen(stripes, widths, loose).size(), 2u);
  EXPECT_GT(CrunchScreen(stripes, widths).size(), 80u);
}

TEST(CrunchEncoder, NewLinesOnlyWhereALaterRowMustBeReached) {
  // Short rows followed by content need one new line per row boundary; full rows at the end
  // run on without any.
  ScreenImage image = Filled('z', 0x00);
  RowWidths widths{};
  widths.fill(80);
  widths[0] = 10;
  const std::vector<std::uint8_t> stream = CrunchScreen(image, widths);
  // 10 cells, new line, then 24 full rows as runs of 256: 3 + 1 + 8 * 3 (1920 cells = 7.5 runs).
  EXPECT_EQ(stream.size(), 3u + 1u + 8u * 3u);
  const DecodedTestScreen back(stream);
  EXPECT_EQ(back.WrittenCount(), 10 + 24 * 80);
}

TEST(CrunchEncoder, TrimmedTailsShowTheClearedScreen) {
  ScreenImage image = Filled(' ', 0x07);
  for (int r = 1; r <= 25; ++r) image[static_cast<std::size_t>(CellOffset(r, r))] = 'T';
  CrunchOptions options;
  options.clearedAttribute = 0x07;
  RowWidths all;
  all.fill(80);
  const std::vector<std::uint8_t> stream = CrunchScreen(image, all, options);
  const DecodedTestScreen back(stream);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(back.Width(r), r);
  ScreenImage onCleared = Filled(' ', 0x07);
  DecodeCrunchedImage(stream.data(), static_cast<std::uint16_t>(stream.size()), onCleared);
  EXPECT_EQ(onCleared, image);
}

TEST(CrunchEncoder, PaddingReachesTheExactLengthOrRefuses) {
  std::vector<std::uint8_t> stream = {'a', 'b'};
  EXPECT_TRUE(PadCrunched(stream, 5, kCrunchNoOp));
  EXPECT_EQ(stream, (std::vector<std::uint8_t>{'a', 'b', 28, 28, 28}));
  EXPECT_TRUE(PadCrunched(stream, 5, kCrunchNoOp));
  EXPECT_FALSE(PadCrunched(stream, 4, kCrunchNoOp));
}

}  // namespace
