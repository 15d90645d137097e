// SPDX-License-Identifier: MIT
#include "formats/ice_draw.h"

#include <algorithm>
#include <string_view>

#include "formats/standard_look.h"

namespace formats {

namespace {

// Reads and writes iCE Draw files, whose fixed-size header and trailer enclose a list of single
// cells and runs. The reader checks the size and id before anything else, takes the font and
// palette from the end of the data, then feeds the cells to a lambda that wraps them between the
// left and right columns. The writer emits the same layout, so its run rules must match what the
// reader takes for a run. The id is two literals because a hex escape would otherwise take the
// digit 1 into itself.
constexpr std::string_view kId =
    "\x04"
    "1.4";
constexpr std::uint8_t kRunCode = 1;  // character 1 with attribute 0 starts a run
// A run takes 6 bytes and a single cell 2, so three equal cells gain nothing and four save 2
// bytes.
constexpr std::size_t kShortestRun = 4;
constexpr std::size_t kLongestRun = 255;

// Low byte first: bytes 80 and 1 give 336. The caller makes sure that `at` + 1 is inside the span.
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

void Put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

ReadResult ReadIceDraw(std::span<const std::uint8_t> file) {
  ReadResult result;
  const SauceSplit split = SplitSauce(file);
  result.damage = split.damage;
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  picture.width = 80;
  picture.height = 0;
  picture.iceColours = true;
  const std::span<const std::uint8_t> data = split.data;
  // The size test has to come first: the id comparison, the header fields and the subtraction for
  // `trailer` all rely on at least 4156 bytes.
  if (data.size() < kIceDrawHeaderBytes + kIceDrawTrailerBytes ||
      !std::equal(kId.begin(), kId.end(), data.begin(),
                  [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
    result.damage = "not an iCE Draw file (no \"1.4\" header, font and palette)";
    return result;
  }
  const int left = Le16(data, 4);
  const int right = Le16(data, 8);
  // `right` is the last column itself, so it must stay below kMaxColumns for `right` + 1 to fit.
  if (right >= kMaxColumns || left > right) {
    result.damage = "the screen area's columns " + std::to_string(left) + "-" +
                    std::to_string(right) + " are not within 0-" + std::to_string(kMaxColumns - 1);
    return result;
  }
  picture.width = right + 1;
  const std::size_t trailer = data.size() - kIceDrawTrailerBytes;
  Font font;
  font.glyphs.assign(data.begin() + static_cast<std::ptrdiff_t>(trailer),
                     data.begin() + static_cast<std::ptrdiff_t>(trailer + 4096));
  picture.font = std::move(font);
  Palette palette{};
  // Keeps the low 6 bits, so each part is within 0-63 whatever the file holds.
  for (std::size_t i = 0; i < 48; ++i) palette[i / 3][i % 3] = data[trailer + 4096 + i] & 63;
  picture.palette = palette;

  int column = left, row = 0;
  // Puts `count` cells; false once the picture is full.
  const auto put = [&](Cell cell, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // Tested before each cell, so cells that exactly fill the last allowed row are no damage;
      // one more is.
      if (row >= kMaxRows) {
        result.damage = "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
        return false;
      }
      // Rows are added as cells reach them. Columns before `left` keep the blank: with left 10 and
      // right 19 the picture is 20 wide and a row takes 10 cells.
      if (row >= picture.height) picture.Resize(row + 1, Cell{});
      picture.At(column, row) = cell;
      if (++column > right) {
        column = left;
        ++row;
      }
    }
    return true;
  };
  std::size_t at = kIceDrawHeaderBytes;
  while (at < trailer) {
    if (trailer - at < 2) {
      result.damage = "the last cell has no attribute byte";
      break;
    }
    const Cell cell{data[at], data[at + 1]};
    if (cell.code == kRunCode && cell.attribute == 0) {
      // A run needs all 6 bytes before the trailer, or its cell would be read from the font.
      if (trailer - at < 6) {
        result.damage = "the cells end inside a run";
        break;
      }
      // Bytes 1, 0, 5, 0, 65, 7 put five cells of code 65 with attribute 7. A count of 0 puts
      // none.
      if (!put({data[at + 4], data[at + 5]}, Le16(data, at + 2))) break;
      at += 6;
      continue;
    }
    if (!put(cell, 1)) break;
    at += 2;
  }
  return result;
}

std::vector<std::uint8_t> WriteIceDraw(const Picture& picture) {
  std::vector<std::uint8_t> file(kId.begin(), kId.end());
  Put16(file, 0);
  Put16(file, 0);
  // The header holds the last column, not the width; the max keeps an empty picture from storing
  // -1.
  Put16(file, std::max(picture.width, 1) - 1);
  Put16(file, std::max(picture.height, 1) - 1);
  const std::vector<Cell>& cells = picture.cells;
  for (std::size_t i = 0; i < cells.size();) {
    // Runs go on across row ends, as the reader wraps them itself. 300 equal cells become runs of
    // 255 and 45.
    std::size_t run = 1;
    while (i + run < cells.size() && run < kLongestRun && cells[i + run] == cells[i]) ++run;
    // A lone cell that reads as a run's start goes as a run of one.
    if (run >= kShortestRun || (cells[i].code == kRunCode && cells[i].attribute == 0)) {
      if (run < kShortestRun) run = 1;
      file.insert(file.end(), {kRunCode, 0});
      Put16(file, static_cast<int>(run));
    } else {
      // Two or three equal cells are written one at a time, so `i` must move on by one only.
      run = 1;
    }
    file.insert(file.end(), {cells[i].code, cells[i].attribute});
    i += run;
  }
  // The trailer has room for exactly 256 glyphs of 16 bytes; from a larger font the first 256 are
  // written.
  const bool ownFont = picture.font && picture.font->height == 16 && picture.font->Count() >= 256;
  const Font font = ownFont ? *picture.font : SystemFont();
  file.insert(file.end(), font.glyphs.begin(), font.glyphs.begin() + 4096);
  for (const auto& entry : picture.palette.value_or(StandardPalette()))
    file.insert(file.end(), entry.begin(), entry.end());
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceNone;
  sauce.fileType = 0;
  sauce.tinfo1 = sauce.tinfo2 = sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.flags = 0;
  sauce.fontName.clear();
  sauce.comments.clear();
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
