// SPDX-License-Identifier: MIT
#include "formats/tundra.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "formats/ansi.h"
#include "formats/standard_look.h"
#include "platform/dac.h"

namespace formats {

namespace {

// Converts between a character stream with 24-bit colours and cells with 4-bit colour numbers.
// Reading walks the same bytes twice through WalkCells: the first walk counts the colours and
// finds the extent, then 16 colours are settled, and the second walk stores the cells with the
// numbers found. Both walks must start from the same width and colours, or the second could meet a
// colour or an index the first did not prepare. Writing goes cell by cell and emits a colour only
// when it differs from the last one written.
constexpr std::string_view kId = "\x18TUNDRA24";
constexpr std::uint8_t kJump = 1;
constexpr std::uint8_t kForeground = 2;
constexpr std::uint8_t kBackground = 4;
constexpr std::uint8_t kBoth = 6;

using Rgb = std::array<std::uint8_t, 3>;  // 8 bits a component

bool IsCommand(std::uint8_t b) {
  return b == kJump || b == kForeground || b == kBackground || b == kBoth;
}

// The caller checks that four bytes remain. The casts come before the shifts so that a top byte of
// 128 or more does not shift into the sign of an int.
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Colours are compared as 8-bit components, the form the file has them in, so palette entries pass
// through here first.
Rgb ScreenColour(const std::array<std::uint8_t, 3>& dac) {
  return {pc::DacTo8Bit(dac[0]), pc::DacTo8Bit(dac[1]), pc::DacTo8Bit(dac[2])};
}

// Adding 127 before the division rounds to the nearest level: 128 gives (8064 + 127) / 255 = 32,
// where plain division would give 31; 255 gives 63.
std::array<std::uint8_t, 3> DacLevels(const Rgb& rgb) {
  std::array<std::uint8_t, 3> dac{};
  for (std::size_t i = 0; i < 3; ++i) dac[i] = static_cast<std::uint8_t>((rgb[i] * 63 + 127) / 255);
  return dac;
}

// Squared distance, enough for comparing and free of roots. The components are promoted to int, so
// a negative difference is fine, and the largest sum is 3 * 255 * 255 = 195075.
int Distance(const Rgb& a, const Rgb& b) {
  int sum = 0;
  for (std::size_t i = 0; i < 3; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

// Walks the file's cells after the header, calling `put`(index, code, foreground,
// background) for each, with `width` columns a row; the damage found, if any.
template <typename Put>
std::string WalkCells(std::span<const std::uint8_t> data, int width, Rgb foreground, Rgb background,
                      Put put) {
  int column = 0, row = 0;
  std::size_t at = kId.size();
  while (at < data.size()) {
    std::uint8_t code = data[at++];
    if (code == kJump) {
      // `at` never passes the size, so the subtraction cannot wrap; testing `at + 8` bytes this
      // way must come before Be32 reads them.
      if (data.size() - at < 8) return "the file ends inside a jump";
      const std::uint32_t toRow = Be32(data, at), toColumn = Be32(data, at + 4);
      at += 8;
      // Compared while still unsigned, so that a huge value is refused here instead of turning
      // negative in the casts below.
      if (toRow >= static_cast<std::uint32_t>(kMaxRows) ||
          toColumn >= static_cast<std::uint32_t>(width))
        return "a jump to column " + std::to_string(toColumn + 1) + ", row " +
               std::to_string(toRow + 1) + " is outside the picture";
      row = static_cast<int>(toRow);
      column = static_cast<int>(toColumn);
      continue;
    }
    if (IsCommand(code)) {
      const std::size_t colours = code == kBoth ? 2 : 1;
      // The character and four bytes a colour: 5 bytes for one colour, 9 for both.
      if (data.size() - at < 1 + 4 * colours) return "the file ends inside a colour";
      const std::uint8_t command = code;
      // This byte is taken as a character whatever its value, which is how codes 1, 2, 4 and 6 can
      // be drawn at all.
      code = data[at++];
      if (command != kBackground) {
        // The byte at `at` is the unused leading one of the four, so the components start one
        // further on.
        foreground = {data[at + 1], data[at + 2], data[at + 3]};
        at += 4;
      }
      if (command != kForeground) {
        background = {data[at + 1], data[at + 2], data[at + 3]};
        at += 4;
      }
    }
    // Tested only when another cell arrives, so a picture that exactly fills the last row is not
    // reported as damaged.
    if (row >= kMaxRows)
      return "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
    put(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(column),
        code, foreground, background);
    if (++column >= width) {
      column = 0;
      ++row;
    }
  }
  return "";
}

}  // namespace

ReadResult ReadTundra(std::span<const std::uint8_t> file, int columns) {
  ReadResult result;
  const SauceSplit split = SplitSauce(file);
  result.damage = split.damage;
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  picture.width = CharacterColumns(split.sauce, columns, 80);
  picture.height = 0;
  // Backgrounds can be any of the 16 colours, so all four high attribute bits are needed for the
  // colour and none is left for blinking.
  picture.iceColours = true;
  const std::span<const std::uint8_t> data = split.data;
  if (data.size() < kId.size() ||
      !std::equal(kId.begin(), kId.end(), data.begin(),
                  [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
    result.damage = "not a TundraDraw file (no \"TUNDRA24\" header)";
    return result;
  }
  const Palette standard = StandardPalette();
  const Rgb grey = ScreenColour(standard[7]), black = ScreenColour(standard[0]);

  // First the colours used and the rows, then the cells in the 16 colours made of them.
  std::map<Rgb, std::size_t> uses;
  // The highest index written plus one, not the number of cells: jumps may skip cells or go back
  // over them.
  std::size_t cellCount = 0;
  const std::string damage = WalkCells(data, picture.width, grey, black,
                                       [&](std::size_t index, std::uint8_t, Rgb fg, Rgb bg) {
                                         ++uses[fg];
                                         ++uses[bg];
                                         cellCount = std::max(cellCount, index + 1);
                                       });
  if (!damage.empty()) result.damage = damage;

  // Standard colours keep their numbers; the others take the free ones: the most used first,
  // then each time the one farthest from those taken, so that too many colours still spread
  // over the 16.
  std::array<Rgb, 16> colours{};
  // Only standard colours the file really uses hold their slot; the slots of the rest are free for
  // the file's own colours.
  std::array<bool, 16> taken{};
  for (std::size_t i = 0; i < 16; ++i) colours[i] = ScreenColour(standard[i]);
  std::vector<std::pair<std::size_t, Rgb>> others;
  std::vector<Rgb> chosen;  // the standard colours the file uses
  for (const auto& [rgb, count] : uses) {
    const auto standardAt = std::find(colours.begin(), colours.end(), rgb);
    if (standardAt != colours.end()) {
      taken[static_cast<std::size_t>(standardAt - colours.begin())] = true;
      chosen.push_back(rgb);
    } else {
      others.push_back({count, rgb});
    }
  }
  // Colours used equally often stay in the map's order, so the same file always gets the same
  // palette.
  std::stable_sort(others.begin(), others.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // The start value is above any possible distance (195075), so the first real one replaces it.
  std::vector<int> nearest(others.size(), 1 << 30);  // distance to the colours chosen
  const auto choose = [&](const Rgb& rgb) {
    for (std::size_t i = 0; i < others.size(); ++i)
      nearest[i] = std::min(nearest[i], Distance(others[i].second, rgb));
  };
  // The standard colours in use count as taken from the start, so the picks below also keep away
  // from them.
  for (const Rgb& rgb : std::vector<Rgb>(chosen))
    for (std::size_t i = 0; i < others.size(); ++i)
      nearest[i] = std::min(nearest[i], Distance(others[i].second, rgb));
  std::size_t placed = 0;
  for (std::size_t slot = 0; slot < 16 && placed < others.size(); ++slot) {
    if (taken[slot]) continue;
    // The first pick is index 0, the most used colour; later picks go by distance alone.
    std::size_t pick = 0;
    if (placed > 0)
      for (std::size_t i = 1; i < others.size(); ++i)
        if (nearest[i] > nearest[pick]) pick = i;
    colours[slot] = others[pick].second;
    choose(others[pick].second);
    // Below every real distance, and the minimum in `choose` keeps it there, so a colour is not
    // picked twice while others remain.
    nearest[pick] = -1;
    ++placed;
  }
  // Without colours of its own the file needs no palette, and the picture's stays unset.
  if (placed > 0) {
    Palette own{};
    for (std::size_t i = 0; i < 16; ++i) own[i] = DacLevels(colours[i]);
    picture.palette = own;
    // The 6-bit levels lose precision, so the matching below uses the colours as they will be
    // shown, not as the file gave them.
    for (std::size_t i = 0; i < 16; ++i) colours[i] = ScreenColour(own[i]);
  }
  if (placed < others.size() && result.damage.empty())
    result.damage =
        "its " + std::to_string(uses.size()) + " colours are shown in the nearest of 16";
  // Every colour gets a number, including those that found no slot; on equal distance the lower
  // number wins.
  std::map<Rgb, std::uint8_t> numbers;
  for (const auto& [rgb, count] : uses) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < 16; ++i)
      if (Distance(colours[i], rgb) < Distance(colours[best], rgb)) best = i;
    numbers[rgb] = static_cast<std::uint8_t>(best);
  }

  const std::size_t width = static_cast<std::size_t>(picture.width);
  // Rounds up to whole rows: 81 cells at width 80 give (81 + 79) / 80 = 2.
  const int rows = static_cast<int>((cellCount + width - 1) / width);
  picture.Resize(std::max(rows, CharacterRows(split.sauce)), kUnwrittenCell);
  WalkCells(
      data, picture.width, grey, black, [&](std::size_t index, std::uint8_t code, Rgb fg, Rgb bg) {
        // Foreground in the low four bits, background in the high four: numbers 7 and 1 give 0x17.
        // The damage this walk returns is the same as the first walk's and is not needed again.
        picture.cells[index] = {code, static_cast<std::uint8_t>(numbers[fg] | numbers[bg] << 4)};
      });
  return result;
}

std::vector<std::uint8_t> WriteTundra(const Picture& picture) {
  std::vector<std::uint8_t> file(kId.begin(), kId.end());
  const Palette palette = picture.palette.value_or(StandardPalette());
  Rgb foreground{}, background{};
  const auto put = [&file](const Rgb& rgb) {
    // The leading 0 fills the four-byte colour field that the reader steps over.
    file.insert(file.end(), {0, rgb[0], rgb[1], rgb[2]});
  };
  for (std::size_t i = 0; i < picture.cells.size(); ++i) {
    const Cell& cell = picture.cells[i];
    const Rgb fg = ScreenColour(palette[cell.attribute & 15]);
    const Rgb bg = ScreenColour(palette[cell.attribute >> 4]);
    // Both colours with the first cell: renderers start from different ones.
    const bool newForeground = i == 0 || fg != foreground || IsCommand(cell.code);
    const bool newBackground = i == 0 || bg != background;
    if (newForeground || newBackground) {
      // A first cell takes 10 bytes: 6, the character and two colours. A later cell with code 1
      // and unchanged colours takes 6: the command 2, the code and the foreground again.
      file.push_back(newForeground && newBackground ? kBoth
                     : newForeground                ? kForeground
                                                    : kBackground);
      file.push_back(cell.code);
      if (newForeground) put(fg);
      if (newBackground) put(bg);
      // Both can be stored whichever was written, since one that was not written equals its old
      // value.
      foreground = fg;
      background = bg;
    } else {
      file.push_back(cell.code);
    }
  }
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceCharacter;
  sauce.fileType = kSauceTundraFile;
  sauce.tinfo1 = static_cast<std::uint16_t>(picture.width);
  sauce.tinfo2 = static_cast<std::uint16_t>(picture.height);
  sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.flags = static_cast<std::uint8_t>(sauce.flags | kSauceIceColours);
  // No comment block: renderers read on to the file's end less the record.
  sauce.comments.clear();
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
