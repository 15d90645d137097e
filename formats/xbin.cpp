// SPDX-License-Identifier: MIT
#include "formats/xbin.h"

#include <algorithm>
#include <string_view>

namespace formats {

namespace {

// Reads and writes a fixed header, an optional palette, an optional font and then the cells, in
// that order. The reader moves one offset through these parts and checks the bytes left before
// taking each, so a part must be skipped by exactly its size for the next to be found. Cells go
// through one of two decoders that fill the already sized picture and report how many they got.
// The writer compresses each row on its own, so no run it makes crosses a row end.
constexpr std::string_view kId = "XBIN\x1a";
constexpr std::size_t kHeaderBytes = 11;
constexpr std::uint8_t kPaletteFlag = 0x01;
constexpr std::uint8_t kFontFlag = 0x02;
constexpr std::uint8_t kCompressFlag = 0x04;
constexpr std::uint8_t kNonBlinkFlag = 0x08;
constexpr std::uint8_t kWideFontFlag = 0x10;
constexpr int kRunMax = 64;

// Reads cells into `picture` from `bytes`; returns the number of cells filled.
std::size_t ReadRawCells(std::span<const std::uint8_t> bytes, Picture& picture) {
  // Bounded by both the picture and the data; an odd last byte is ignored, so 5 bytes give 2
  // cells.
  const std::size_t cells = std::min(picture.cells.size(), bytes.size() / 2);
  for (std::size_t i = 0; i < cells; ++i) picture.cells[i] = {bytes[2 * i], bytes[2 * i + 1]};
  return cells;
}

// Runs may cross row ends here, since cells are filled as one sequence. Data that stops inside a
// run keeps the cells decoded before that point, and the count returned tells the caller where it
// stopped.
std::size_t ReadCompressedCells(std::span<const std::uint8_t> bytes, Picture& picture) {
  std::size_t filled = 0;
  std::size_t at = 0;
  const std::size_t total = picture.cells.size();
  while (filled < total && at < bytes.size()) {
    const int kind = bytes[at] >> 6;
    // The stored length is one less than the real one, so a run has 1 to 64 cells: 0xC4 is kind 3
    // with 4 + 1 = 5 cells.
    const std::size_t length = static_cast<std::size_t>(bytes[at] & 0x3F) + 1;
    ++at;
    // Holds the half or halves of the cell that repeat; the loop below fills in the rest. For 0x82
    // the attribute is read once here and three characters follow.
    Cell repeated{};
    if (kind != 0) {
      const std::size_t fixed = kind == 3 ? 2 : 1;
      if (bytes.size() - at < fixed) break;
      if (kind == 1 || kind == 3) repeated.code = bytes[at];
      if (kind == 2) repeated.attribute = bytes[at];
      if (kind == 3) repeated.attribute = bytes[at + 1];
      at += fixed;
    }
    for (std::size_t i = 0; i < length && filled < total; ++i) {
      Cell cell = repeated;
      if (kind == 0) {
        if (bytes.size() - at < 2) return filled;
        cell = {bytes[at], bytes[at + 1]};
        at += 2;
      } else if (kind != 3) {
        if (at >= bytes.size()) return filled;
        (kind == 1 ? cell.attribute : cell.code) = bytes[at++];
      }
      // The loop condition stops a run at the last cell of the picture, so this never writes past
      // the end.
      picture.cells[filled++] = cell;
    }
  }
  return filled;
}

// The caller checks that two bytes remain.
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Low byte first, matching Le16; only the low 16 bits of `v` are kept.
void Put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// One row as runs: repeated cells where three or more agree, repeated characters or
// attributes where those agree, literal cells otherwise.
void CompressRow(std::span<const Cell> row, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  // Counts the cells from `start` that agree with the first one, itself included. The cap of 64
  // keeps the length less one within the six bits of the run byte.
  const auto sameFrom = [&](std::size_t start, auto equal) {
    std::size_t n = 1;
    while (start + n < row.size() && n < kRunMax && equal(row[start], row[start + n])) ++n;
    return n;
  };
  const auto sameCell = [](const Cell& a, const Cell& b) { return a == b; };
  const auto sameCode = [](const Cell& a, const Cell& b) { return a.code == b.code; };
  const auto sameAttr = [](const Cell& a, const Cell& b) { return a.attribute == b.attribute; };
  while (i < row.size()) {
    const std::size_t both = sameFrom(i, sameCell);
    const std::size_t codes = sameFrom(i, sameCode);
    const std::size_t attrs = sameFrom(i, sameAttr);
    // Taken only when neither the character nor the attribute alone runs further than the whole
    // cell. With AAAB in one attribute, `both` is 3 but `attrs` is 4, so the next branch writes
    // all four cells as one run of 6 bytes.
    if (both >= 3 && both >= codes && both >= attrs) {
      out.push_back(static_cast<std::uint8_t>(0xC0 | (both - 1)));
      out.push_back(row[i].code);
      out.push_back(row[i].attribute);
      i += both;
    } else if (attrs >= 3 && attrs >= codes) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (attrs - 1)));
      out.push_back(row[i].attribute);
      for (std::size_t k = 0; k < attrs; ++k) out.push_back(row[i + k].code);
      i += attrs;
    } else if (codes >= 3) {
      out.push_back(static_cast<std::uint8_t>(0x40 | (codes - 1)));
      out.push_back(row[i].code);
      for (std::size_t k = 0; k < codes; ++k) out.push_back(row[i + k].attribute);
      i += codes;
    } else {
      // Literal cells up to the next place where a run of three starts.
      std::size_t n = 0;
      // The runs at `i` itself were found too short above, so the test starts with the second
      // cell. At least one cell is therefore taken, which keeps `n - 1` from wrapping and the
      // outer loop moving.
      while (i + n < row.size() && n < kRunMax) {
        const std::size_t j = i + n;
        if (n > 0 && (sameFrom(j, sameCell) >= 3 || sameFrom(j, sameCode) >= 3 ||
                      sameFrom(j, sameAttr) >= 3))
          break;
        ++n;
      }
      out.push_back(static_cast<std::uint8_t>(n - 1));
      for (std::size_t k = 0; k < n; ++k) {
        out.push_back(row[i + k].code);
        out.push_back(row[i + k].attribute);
      }
      i += n;
    }
  }
}

}  // namespace

ReadResult ReadXBin(std::span<const std::uint8_t> file) {
  ReadResult result;
  const SauceSplit split = SplitSauce(file);
  Picture& picture = result.picture;
  picture.sauce = split.sauce;
  result.damage = split.damage;
  const std::span<const std::uint8_t> data = split.data;
  // Everything up to the flags at offset 10 is read without further checks, so the full header
  // must be there first.
  if (data.size() < kHeaderBytes ||
      !std::equal(kId.begin(), kId.end(), data.begin(),
                  [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
    result.damage = "not an XBin file (no \"XBIN\" header)";
    picture.height = 0;
    return result;
  }
  const int width = Le16(data, 5);
  const int height = Le16(data, 7);
  const int fontHeight = data[9];
  const std::uint8_t flags = data[10];
  picture.iceColours = (flags & kNonBlinkFlag) != 0;
  if (width > kMaxColumns) {
    result.damage = "the width " + std::to_string(width) + " is more than " +
                    std::to_string(kMaxColumns) + " columns";
    return result;
  }
  picture.width = width;
  std::size_t at = kHeaderBytes;
  if ((flags & kPaletteFlag) != 0) {
    if (data.size() - at < 48) {
      result.damage = "the file ends inside the palette";
      return result;
    }
    Palette palette{};
    // Bytes go in threes: byte 47 is entry 15, component 2. The mask keeps each level in the DAC's
    // range of 0 to 63.
    for (std::size_t i = 0; i < 48; ++i) palette[i / 3][i % 3] = data[at + i] & 63;
    picture.palette = palette;
    at += 48;
  }
  if ((flags & kFontFlag) != 0) {
    // Checked only when a font follows; without one the header's font height is not used.
    if (fontHeight < 1 || fontHeight > 32) {
      result.damage = "the font height " + std::to_string(fontHeight) + " is not 1 to 32";
      return result;
    }
    const std::size_t glyphs = (flags & kWideFontFlag) != 0 ? 512 : 256;
    const std::size_t bytes = glyphs * static_cast<std::size_t>(fontHeight);
    // At most 512 * 32 = 16384 bytes, tested before the copy so that its end stays inside the
    // data.
    if (data.size() - at < bytes) {
      result.damage = "the file ends inside the font";
      return result;
    }
    Font font;
    font.height = fontHeight;
    font.glyphs.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    picture.font = std::move(font);
    at += bytes;
  }
  int rows = height;
  // A width of 0 has no cells whatever height the header gives.
  if (width == 0) rows = 0;
  if (rows > kMaxRows) {
    rows = kMaxRows;
    result.damage = "more than " + std::to_string(kMaxRows) + " rows; the rest is left out";
  }
  // Must come before the decoding, as both decoders take the number of cells to fill from the
  // picture. Cells they do not reach keep this value.
  picture.Resize(rows, Cell{});
  const std::span<const std::uint8_t> image = data.subspan(at);
  const std::size_t filled = (flags & kCompressFlag) != 0 ? ReadCompressedCells(image, picture)
                                                          : ReadRawCells(image, picture);
  // Replaces an earlier note, such as the one about cut rows. An empty picture passes, with 0 of 0
  // cells.
  if (filled < picture.cells.size())
    result.damage = "the image ends after " + std::to_string(filled) + " of " +
                    std::to_string(picture.cells.size()) + " cells";
  return result;
}

std::vector<std::uint8_t> WriteXBin(const Picture& picture) {
  std::vector<std::uint8_t> file(kId.begin(), kId.end());
  Put16(file, picture.width);
  Put16(file, picture.height);
  // Set for every file, since the cells are written only through CompressRow.
  std::uint8_t flags = kCompressFlag;
  if (picture.palette) flags |= kPaletteFlag;
  if (picture.font) flags |= kFontFlag;
  if (picture.font && picture.font->Count() == 512) flags |= kWideFontFlag;
  if (picture.iceColours) flags |= kNonBlinkFlag;
  // Without a font of its own the picture states 16 lines, the height of the system font.
  file.push_back(static_cast<std::uint8_t>(picture.font ? picture.font->height : 16));
  file.push_back(flags);
  // Palette, then font, then cells: the order in which ReadXBin steps through them.
  if (picture.palette)
    for (const auto& entry : *picture.palette) file.insert(file.end(), entry.begin(), entry.end());
  if (picture.font)
    file.insert(file.end(), picture.font->glyphs.begin(), picture.font->glyphs.end());
  for (int row = 0; row < picture.height; ++row) {
    const std::span<const Cell> cells(
        picture.cells.data() +
            static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width),
        static_cast<std::size_t>(picture.width));
    CompressRow(cells, file);
  }
  Sauce sauce = picture.sauce.value_or(Sauce{});
  sauce.dataType = kSauceXBin;
  sauce.fileType = 0;
  sauce.tinfo1 = static_cast<std::uint16_t>(picture.width);
  sauce.tinfo2 = static_cast<std::uint16_t>(picture.height);
  // The font and the blink mode are told by the XBin header, so whatever the picture's old record
  // said about them is cleared rather than carried along.
  sauce.tinfo3 = sauce.tinfo4 = 0;
  sauce.flags = 0;
  sauce.fontName.clear();
  AppendSauce(file, sauce);
  return file;
}

}  // namespace formats
