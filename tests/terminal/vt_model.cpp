// SPDX-License-Identifier: MIT
#include "vt_model.h"

#include <algorithm>
#include <charconv>

#include "platform/cp437.h"

namespace terminal {

namespace {

// Plays terminal output into a grid of cells and stops with an error at the first thing it does
// not know. Apply walks the bytes: glyphs are stored in the colours in force, and escape sequences
// go to Csi, which handles cursor, mode and erase commands and hands colours to Sgr. Cursor,
// colours and modes last from one Apply to the next, but a sequence must be whole within one call.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  std::size_t pos = 0;
  // The <= gives an empty string, or one ending in a semicolon, a last missing entry: "" gives
  // {-1} and "5;" gives {5, -1}.
  while (pos <= params.size()) {
    std::size_t end = params.find(';', pos);
    if (end == std::string_view::npos) end = params.size();
    int n = -1;  // missing
    if (end > pos) std::from_chars(params.data() + pos, params.data() + end, n);
    numbers.push_back(n);
    pos = end + 1;
  }
  return numbers;
}

}  // namespace

VtModel::VtModel(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

bool VtModel::Apply(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[pos]);
    if (c == 0x1B) {
      if (pos + 1 >= bytes.size() || bytes[pos + 1] != '[') return error_ = "bad escape", false;
      std::size_t end = pos + 2;
      while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
             static_cast<unsigned char>(bytes[end]) <= 0x3F)
        ++end;
      // No part of a sequence is kept for the next call, so output split inside one is refused.
      if (end >= bytes.size()) return error_ = "cut-off sequence", false;
      if (!Csi(bytes.substr(pos + 2, end - pos - 2), bytes[end])) return false;
      pos = end + 1;
    } else if (c == '\n') {
      if (row_ + 1 >= rows_) return error_ = "line feed on the last row scrolls", false;
      ++row_;
      ++moves_;
      ++pos;
    } else if (c < 0x20 || c == 0x7F) {
      return error_ = "control byte " + std::to_string(c), false;
    } else {
      // pos is not stepped here: the loop relies on NextUtf8 to move it past the glyph.
      const char32_t glyph = NextUtf8(bytes, pos);
      if (glyph == 0xFFFD) return error_ = "bad UTF-8", false;
      cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = {glyph, fg_, bg_};
      // With 80 columns the cursor stays at 79, and the next glyph overwrites that cell.
      column_ = std::min(column_ + 1, columns_ - 1);  // no autowrap
    }
  }
  return true;
}

bool VtModel::Csi(std::string_view params, char final) {
  const std::vector<int> n = Numbers(params);
  const auto at = [&](std::size_t i, int fallback) {
    return i < n.size() && n[i] >= 0 ? n[i] : fallback;
  };
  if (params == "?25" && (final == 'h' || final == 'l')) return cursorVisible_ = final == 'h', true;
  if (params == "?2026" && (final == 'h' || final == 'l')) {
    if (synchronized_ == (final == 'h')) return error_ = "unbalanced synchronized update", false;
    return synchronized_ = final == 'h', true;
  }
  if (!params.empty() && (params.back() == ' ') && final == 'q') return true;  // cursor shape
  if (!params.empty() && !std::isdigit(static_cast<unsigned char>(params[0])))
    return error_ = "unexpected CSI " + std::string(params) + final, false;
  // Counted up front for H, C and D; m and J take the count back, as they leave the cursor alone.
  ++moves_;
  switch (final) {
    case 'H':
      // Parameters count from 1 and default to 1, so a bare H goes to row 0, column 0, while an
      // explicit 0 gives -1 and fails the range check below.
      row_ = at(0, 1) - 1;
      column_ = at(1, 1) - 1;
      break;
    case 'C':
      column_ += at(0, 1);
      break;
    case 'D':
      column_ -= at(0, 1);
      break;
    case 'm':
      --moves_;
      return Sgr(params);
    case 'J':  // the whole screen, in the colours in force; the cursor stays
      --moves_;
      if (at(0, 0) != 2) return error_ = "only 2J erases", false;
      for (ModelCell& cell : cells_) cell = {U' ', fg_, bg_};
      return true;
    default:
      return error_ = std::string("unexpected final ") + final, false;
  }
  if (row_ < 0 || row_ >= rows_ || column_ < 0 || column_ >= columns_)
    return error_ = "cursor off screen", false;
  return true;
}

bool VtModel::Sgr(std::string_view params) {
  const std::vector<int> n = Numbers(params);
  // One per sequence, however many colours it sets.
  ++colourChanges_;
  for (std::size_t i = 0; i < n.size();) {
    // 0: the defaults (as a clear uses); the 16 standard colours: SGR 30-37, 90-97, 40-47,
    // 100-107.
    const int c = n[i];
    if (c == 0) {
      fg_ = bg_ = 0;
      ++i;
      continue;
    }
    if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) {
      // The bright colours follow the first eight: 90 becomes index 8, 97 index 15.
      fg_ = kIndexed | static_cast<std::uint32_t>(c >= 90 ? c - 90 + 8 : c - 30);
      ++i;
      continue;
    }
    if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) {
      bg_ = kIndexed | static_cast<std::uint32_t>(c >= 100 ? c - 100 + 8 : c - 40);
      ++i;
      continue;
    }
    const bool fore = n[i] == 38;
    if ((n[i] != 38 && n[i] != 48) || i + 1 >= n.size())
      return error_ = "unexpected SGR " + std::string(params), false;
    std::uint32_t colour = 0;
    if (n[i + 1] == 5 && i + 2 < n.size()) {
      colour = kIndexed | static_cast<std::uint32_t>(n[i + 2]);
      i += 3;
    } else if (n[i + 1] == 2 && i + 4 < n.size()) {
      // 38;2;255;128;0 gives 0xFF8000 and uses up five entries; with kIndexed clear it cannot be
      // taken for a palette index.
      colour = static_cast<std::uint32_t>(n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4]);
      i += 5;
    } else {
      return error_ = "unexpected SGR " + std::string(params), false;
    }
    (fore ? fg_ : bg_) = colour;
  }
  return true;
}

}  // namespace terminal
