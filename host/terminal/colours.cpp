// SPDX-License-Identifier: MIT
#include "host/terminal/colours.h"

#include <array>
#include <string_view>

namespace terminal {

namespace {

// Decides how many colours to use and maps 24-bit colours to the nearest palette entry. Nearest256
// and NearestStandard compare palette entries by Difference and remember each result in a static
// table indexed by DacKey, so a later colour with the same key gets the first one's answer without
// a search. These tables have no locking, so the two functions must not run on several threads at
// once.
constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr std::array<std::uint32_t, 16> kStandard = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// Screen colours come from the 6-bit DAC, so 18 bits tell them apart.
std::size_t DacKey(std::uint32_t rgb) {
  // Drops the low two bits of each channel: 0xAA5500 becomes 42, 21, 0 and so key 173376. The
  // largest key, 262143, just fits the 1 << 18 entry caches.
  return ((rgb >> 18) & 63) << 12 | ((rgb >> 10) & 63) << 6 | ((rgb >> 2) & 63);
}

// Weighted distance in RGB that follows the eye's sensitivity ("redmean").
std::int64_t Difference(std::uint32_t a, std::uint32_t b) {
  const int r1 = static_cast<int>(a >> 16), g1 = static_cast<int>((a >> 8) & 255),
            b1 = static_cast<int>(a & 255);
  const int r2 = static_cast<int>(b >> 16), g2 = static_cast<int>((b >> 8) & 255),
            b2 = static_cast<int>(b & 255);
  const std::int64_t mean = (r1 + r2) / 2, dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  // Red weighs about 2 to 3 and blue 3 to 2 as the mean red rises, green always 4. The result is a
  // squared distance, fit only for comparing.
  return ((512 + mean) * dr * dr >> 8) + 4 * dg * dg + ((767 - mean) * db * db >> 8);
}

}  // namespace

ColourMode ColourModeFrom(const char* colorterm, const char* term, int colours) {
  const std::string_view ct = colorterm != nullptr ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return ColourMode::TrueColour;
  const std::string_view t = term != nullptr ? term : "";
  if (t.ends_with("-direct") || t == "xterm-kitty" || colours >= 1 << 24)
    return ColourMode::TrueColour;
  // The -1 for no colours passes this test and ends, like 8, in the dark-background mode.
  if (colours == 0 || colours >= 256) return ColourMode::Palette256;
  return colours >= 16 ? ColourMode::Standard16 : ColourMode::Standard16DarkBackgrounds;
}

std::uint32_t StandardRgb(int index) { return kStandard[static_cast<std::size_t>(index & 15)]; }

std::uint8_t NearestStandard(std::uint32_t rgb, bool bright) {
  // Index + 1, 0 marking "not yet".
  static std::array<std::array<std::uint8_t, 1 << 18>, 2> cache{};
  // The two settings need separate tables: white is index 15 with bright, but 7 without.
  std::uint8_t& slot = cache[bright ? 1 : 0][DacKey(rgb)];
  if (slot != 0) return static_cast<std::uint8_t>(slot - 1);
  const int count = bright ? 16 : 8;
  int best = 0;
  for (int index = 1; index < count; ++index)
    if (Difference(rgb, kStandard[static_cast<std::size_t>(index)]) <
        Difference(rgb, kStandard[static_cast<std::size_t>(best)]))
      best = index;
  slot = static_cast<std::uint8_t>(best + 1);
  return static_cast<std::uint8_t>(best);
}

std::uint32_t Palette256Rgb(std::uint8_t index) {
  if (index >= 232) {
    // The grey ramp runs from 8 at index 232 to 238 at index 255.
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return Rgb(level, level, level);
  }
  // Base-6 digits, red highest: index 208 gives 192, digits 5, 2, 0, so 255, 135, 0. Indices below
  // 16 yield black.
  const int cube = index < 16 ? 0 : index - 16;
  return Rgb(kCubeLevels[static_cast<std::size_t>(cube / 36)],
             kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
             kCubeLevels[static_cast<std::size_t>(cube % 6)]);
}

std::uint8_t Nearest256(std::uint32_t rgb) {
  static std::array<std::uint8_t, 1 << 18> cache{};  // 0 marks "not yet"
  // Results start at 16, so 0 can mark an empty slot without the offset NearestStandard needs.
  std::uint8_t& slot = cache[DacKey(rgb)];
  if (slot != 0) return slot;
  std::uint8_t best = 16;
  std::int64_t bestDifference = Difference(rgb, Palette256Rgb(16));
  // The counter is an int because an 8-bit one would wrap to 0 before reaching 256 and never end
  // the loop.
  for (int index = 17; index < 256; ++index) {
    const std::int64_t d = Difference(rgb, Palette256Rgb(static_cast<std::uint8_t>(index)));
    if (d < bestDifference) {
      bestDifference = d;
      best = static_cast<std::uint8_t>(index);
    }
  }
  slot = best;
  return best;
}

}  // namespace terminal
