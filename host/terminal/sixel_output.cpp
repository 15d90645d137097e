// SPDX-License-Identifier: MIT
#include "host/terminal/sixel_output.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace terminal {

namespace {

// Unchanged cells between two changes in a band at which it is cut in two images.
constexpr int kCutGap = 8;

void AppendNumber(std::string& out, int n) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

// A run of one sixel character: repeated when short, as ! count when longer.
void AppendRun(std::string& out, char sixel, int count) {
  // Counting pays from 4 on: three plain characters are as long as the counted form with its mark,
  // digit and character.
  if (count >= 4) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// Sixel colours go from 0 to 100. The 127 rounds to the nearest: level 170 gives (17000 + 127) /
// 255 = 67, and 255 gives exactly 100.
int Percent(std::uint32_t level) { return static_cast<int>((level * 100 + 127) / 255); }

}  // namespace

void SixelOutput::Layout(const TerminalGeometry& geometry) {
  picture_.Layout(LayOutPicture(geometry, true));
}

// Adds no bytes of its own, as the frontend clears the screen in the same write. Forgetting makes
// the next Encode send the whole picture.
void SixelOutput::Erase(std::string&) { picture_.Forget(); }

int SixelOutput::EndRow() const {
  // An image's last sixel row may reach 5 pixels below its band.
  const PixelLayout& layout = picture_.layout();
  if (layout.cell.height <= 0) return 0;
  // The first row below the image, rounded up to whole cells: a height of 400 with cells of 20
  // gives (400 + 5 + 19) / 20 = 21 rows below layout.row.
  return layout.row + (layout.height + 5 + layout.cell.height - 1) / layout.cell.height;
}

void SixelOutput::Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool, std::string& out) {
  // Leaves before the synchronized update is opened, so an unchanged frame adds nothing.
  if (!picture_.Render(vga, frame)) return;
  const PixelLayout& layout = picture_.layout();
  const int cw = layout.cell.width, ch = layout.cell.height;
  const int columns = (layout.width + cw - 1) / cw, rows = (layout.height + ch - 1) / ch;
  if (synchronized_) out += "\x1b[?2026h";
  std::vector<bool> changed(static_cast<std::size_t>(columns));
  for (int row = 0; row < rows;) {
    // A band: the rows from here on that have changes, their changed cells together.
    std::fill(changed.begin(), changed.end(), false);
    int end = row;
    // The break skips the ++end, so end stays at the first row without changes and the band is
    // [row, end).
    for (bool any = true; end < rows && any; ++end) {
      any = false;
      for (int column = 0; column < columns; ++column)
        if (picture_.Changed(column * cw, end * ch, (column + 1) * cw, (end + 1) * ch)) {
          changed[static_cast<std::size_t>(column)] = true;
          any = true;
        }
      if (!any) break;
    }
    if (end == row) {
      ++row;
      continue;
    }
    for (int column = 0; column < columns;) {
      if (!changed[static_cast<std::size_t>(column)]) {
        ++column;
        continue;
      }
      int last = column, gap = 0;
      // last moves only on a changed cell, so an image never ends in unchanged ones. With changes
      // at cells 3 and 11 the 7 between are sent along; with 3 and 12 the gap reaches 8 and the
      // second starts its own image.
      for (int c = column + 1; c < columns && gap < kCutGap; ++c) {
        if (changed[static_cast<std::size_t>(c)]) {
          last = c;
          gap = 0;
        } else {
          ++gap;
        }
      }
      // The last column and row of cells may reach past the picture, and Number has no pixels
      // there.
      AppendImage(column * cw, row * ch, std::min((last + 1) * cw, layout.width),
                  std::min(end * ch, layout.height), out);
      column = last + 1;
    }
    row = end;
  }
  if (synchronized_) out += "\x1b[?2026l";
  // Only after the last band: Changed compares with what was sent, so marking it earlier would
  // hide the changes still to be appended.
  picture_.Sent();
}

void SixelOutput::AppendImage(int left, int top, int right, int bottom, std::string& out) const {
  const PixelLayout& layout = picture_.layout();
  out += "\x1b[";
  // left and top are multiples of the cell size, so these divisions are exact; the 1 is added as
  // the terminal counts from 1.
  AppendNumber(out, layout.row + top / layout.cell.height + 1);
  out += ';';
  AppendNumber(out, layout.column + left / layout.cell.width + 1);
  out += 'H';
  // P2 = 1: zero bits leave the screen as it is. Raster attributes: square pixels, the size.
  const int width = right - left, height = bottom - top;
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);

  // The colours first: a register's definition does not select it everywhere.
  unsigned used = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) used |= 1u << picture_.Number(x, y);
  for (int n = 0; n < 16; ++n) {
    if ((used & (1u << n)) == 0) continue;
    const std::uint32_t rgb = picture_.colours()[static_cast<std::size_t>(n)];
    out += '#';
    AppendNumber(out, n);
    out += ";2;";
    AppendNumber(out, Percent(rgb >> 16));
    out += ';';
    AppendNumber(out, Percent((rgb >> 8) & 255));
    out += ';';
    AppendNumber(out, Percent(rgb & 255));
  }

  std::array<std::vector<std::uint8_t>, 16> bits;
  for (auto& b : bits) b.assign(static_cast<std::size_t>(width), 0);
  // Each pass makes one strip of 6 pixel rows. Bit k stands for the row k down, so a column with
  // this colour in rows 0 and 2 holds 1 + 4 = 5 and is sent as '?' + 5 = 'D'. In a shorter last
  // strip the missing rows stay zero.
  for (int y0 = top; y0 < bottom; y0 += 6) {
    unsigned present = 0;
    for (auto& b : bits) std::fill(b.begin(), b.end(), std::uint8_t{0});
    for (int k = 0; k < 6 && y0 + k < bottom; ++k)
      for (int x = left; x < right; ++x) {
        const std::uint8_t n = picture_.Number(x, y0 + k);
        bits[n][static_cast<std::size_t>(x - left)] |= static_cast<std::uint8_t>(1u << k);
        present |= 1u << n;
      }
    // Goes down to the next strip. Put before each strip but the first, so that none follows the
    // last and the image gets no extra strip.
    if (y0 > top) out += '-';
    bool first = true;
    for (int n = 0; n < 16; ++n) {
      if ((present & (1u << n)) == 0) continue;
      // Back to the left edge of the same strip, where the next colour fills in its own pixels
      // over those already drawn.
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(out, n);
      // The row of this colour, its empty end left out.
      const std::vector<std::uint8_t>& row = bits[static_cast<std::size_t>(n)];
      int end = width;
      while (end > 0 && row[static_cast<std::size_t>(end - 1)] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end &&
               row[static_cast<std::size_t>(x + run)] == row[static_cast<std::size_t>(x)])
          ++run;
        AppendRun(out, static_cast<char>('?' + row[static_cast<std::size_t>(x)]), run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
}

}  // namespace terminal
