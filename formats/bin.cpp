// SPDX-License-Identifier: MIT
#include "formats/bin.h"

#include <algorithm>

namespace formats {

// Turns raw character and attribute pairs into a Picture and back. The reader settles the width
// first, since the row count and the damage messages all follow from it; the writer stores that
// width in the SAUCE record, where the reader looks for it. A damaged file still gives a picture
// of the cells that could be read.
ReadResult ReadBin(std::span<const std::uint8_t> file, int columns) {
  ReadResult result;
  const SauceSplit split = SplitSauce(file);
  result.damage = split.damage;
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  picture.width = kBinColumnsWithoutSauce;
  if (split.sauce && split.sauce->dataType == kSauceBinaryText && split.sauce->fileType > 0)
    picture.width = split.sauce->fileType * 2;
  // The caller's width goes before the record's, and is cut to kMaxColumns.
  if (columns > 0) picture.width = std::min(columns, kMaxColumns);
  picture.iceColours = split.sauce && split.sauce->IceColours();

  const std::span<const std::uint8_t> data = split.data;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 2;
  // Rounds up so that a cut row still counts: 330 bytes at 160 columns (320 a row) give 2 rows,
  // the second with 5 of 160 cells.
  std::size_t rows = (data.size() + rowBytes - 1) / rowBytes;
  std::size_t usable = data.size();
  if (rows > static_cast<std::size_t>(kMaxRows)) {
    rows = kMaxRows;
    usable = rows * rowBytes;
    result.damage = "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
  } else if (data.size() % 2 != 0) {
    result.damage = "the last cell has no attribute byte";
  } else if (data.size() % rowBytes != 0) {
    result.damage = "the last row has " + std::to_string(data.size() % rowBytes / 2) + " of " +
                    std::to_string(picture.width) + " cells";
  }
  picture.Resize(static_cast<int>(rows), Cell{});
  // The bound i + 1 drops a lone last byte; cells not reached keep the blank from Resize.
  for (std::size_t i = 0; i + 1 < usable; i += 2) picture.cells[i / 2] = {data[i], data[i + 1]};
  return result;
}

std::vector<std::uint8_t> WriteBin(const Picture& picture) {
  std::vector<std::uint8_t> file;
  file.reserve(picture.cells.size() * 2 + 256);
  for (const Cell& cell : picture.cells) {
    file.push_back(cell.code);
    file.push_back(cell.attribute);
  }
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceBinaryText;
  // Half the width, because the field is one byte: 160 columns are stored as 80.
  sauce.fileType = static_cast<std::uint8_t>(picture.width / 2);
  // TInfo1 repeats the width for renderers that look there; no comment block, since some
  // renderers show its bytes as cells.
  sauce.tinfo1 = static_cast<std::uint16_t>(picture.width);
  sauce.tinfo2 = sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.comments.clear();
  // Replaces the iCE bit alone; the record's other flag bits stay.
  sauce.flags = static_cast<std::uint8_t>((sauce.flags & ~kSauceIceColours) |
                                          (picture.iceColours ? kSauceIceColours : 0));
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
