// SPDX-License-Identifier: MIT
#include "formats/artworx.h"

#include <algorithm>
#include <array>

#include "formats/standard_look.h"

namespace formats {

namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kPaletteAt = 1;
constexpr std::size_t kFontAt = kPaletteAt + 192;
// The EGA palette entries that the 16 text colours show.
constexpr std::array<std::size_t, 16> kTextColourEntries = {0,  1,  2,  3,  4,  5,  20, 7,
                                                            56, 57, 58, 59, 60, 61, 62, 63};

// The EGA's own colour of entry `i` (bits 0-2 blue, green, red at two thirds; bits 3-5 at
// one third), 0-63 per component.
std::array<std::uint8_t, 3> EgaColour(std::size_t i) {
  const auto level = [i](int high, int low) {
    return static_cast<std::uint8_t>(((i >> high) & 1) * 42 + ((i >> low) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace

ReadResult ReadArtworx(std::span<const std::uint8_t> file) {
  ReadResult result;
  const SauceSplit split = SplitSauce(file);
  result.damage = split.damage;
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  picture.width = kArtworxColumns;
  picture.height = 0;
  picture.iceColours = true;
  const std::span<const std::uint8_t> data = split.data;
  if (data.size() < kArtworxHeaderBytes) {
    result.damage = "not an Artworx file: " + std::to_string(data.size()) +
                    " bytes, less than its " + std::to_string(kArtworxHeaderBytes) + "-byte header";
    return result;
  }
  Palette palette{};
  for (std::size_t colour = 0; colour < 16; ++colour)
    for (std::size_t c = 0; c < 3; ++c)
      palette[colour][c] = data[kPaletteAt + kTextColourEntries[colour] * 3 + c] & 63;
  picture.palette = palette;
  Font font;
  font.glyphs.assign(data.begin() + kFontAt, data.begin() + kArtworxHeaderBytes);
  picture.font = std::move(font);

  const std::span<const std::uint8_t> cells = data.subspan(kArtworxHeaderBytes);
  constexpr std::size_t kRowBytes = kArtworxColumns * 2;
  std::size_t rows = (cells.size() + kRowBytes - 1) / kRowBytes;
  std::size_t usable = cells.size();
  if (rows > static_cast<std::size_t>(kMaxRows)) {
    rows = kMaxRows;
    usable = rows * kRowBytes;
    result.damage = "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
  } else if (cells.size() % 2 != 0) {
    result.damage = "the last cell has no attribute byte";
  } else if (cells.size() % kRowBytes != 0) {
    result.damage = "the last row has " + std::to_string(cells.size() % kRowBytes / 2) + " of " +
                    std::to_string(kArtworxColumns) + " cells";
  }
  picture.Resize(static_cast<int>(rows), Cell{});
  for (std::size_t i = 0; i + 1 < usable; i += 2) picture.cells[i / 2] = {cells[i], cells[i + 1]};
  return result;
}

std::vector<std::uint8_t> WriteArtworx(const Picture& picture) {
  std::vector<std::uint8_t> file;
  file.reserve(kArtworxHeaderBytes + picture.cells.size() * 2 + 256);
  file.push_back(kVersion);
  std::array<std::array<std::uint8_t, 3>, 64> ega{};
  for (std::size_t i = 0; i < ega.size(); ++i) ega[i] = EgaColour(i);
  const Palette palette = picture.palette.value_or(StandardPalette());
  for (std::size_t colour = 0; colour < 16; ++colour)
    ega[kTextColourEntries[colour]] = palette[colour];
  for (const auto& entry : ega) file.insert(file.end(), entry.begin(), entry.end());
  const bool ownFont = picture.font && picture.font->height == 16 && picture.font->Count() >= 256;
  const Font font = ownFont ? *picture.font : SystemFont();
  file.insert(file.end(), font.glyphs.begin(), font.glyphs.begin() + 4096);
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < kArtworxColumns; ++column) {
      const Cell cell = column < picture.width ? picture.At(column, row) : Cell{};
      file.push_back(cell.code);
      file.push_back(cell.attribute);
    }
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceNone;
  sauce.fileType = 0;
  sauce.tinfo1 = sauce.tinfo2 = sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.flags = 0;
  sauce.fontName.clear();
  // No comment block: renderers take the file's length less the record for the cells.
  sauce.comments.clear();
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
