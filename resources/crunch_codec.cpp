// SPDX-License-Identifier: MIT
#include "resources/crunch_codec.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kMaxRun = 256;
constexpr std::uint8_t kBlank = ' ';

struct StreamCell {
  std::uint8_t character;
  std::uint8_t attribute;
  int newLinesBefore;  // new-line codes that go right before this cell
};

int Foreground(std::uint8_t a) { return a & 0x0F; }
int Background(std::uint8_t a) { return (a >> 4) & 0x07; }
bool Blinks(std::uint8_t a) { return (a & 0x80) != 0; }

int AttributeCost(std::uint8_t from, std::uint8_t to) {
  return (Foreground(from) != Foreground(to)) + (Background(from) != Background(to)) +
         (Blinks(from) != Blinks(to));
}

// Bytes to write `count` cells of one character with one code or as literals.
int RunCost(std::uint8_t character, int count) {
  if (character == kBlank) return count == 1 ? 1 : 2;
  if (character < 32) return 3;  // only a character run can write a control code's character
  return std::min(count, 3);
}

void EmitAttribute(std::vector<std::uint8_t>& out, std::uint8_t from, std::uint8_t to) {
  if (Foreground(from) != Foreground(to)) out.push_back(static_cast<std::uint8_t>(Foreground(to)));
  if (Background(from) != Background(to)) {
    out.push_back(static_cast<std::uint8_t>(kCrunchBackground + Background(to)));
  }
  if (Blinks(from) != Blinks(to)) out.push_back(kCrunchBlink);
}

void EmitRun(std::vector<std::uint8_t>& out, std::uint8_t character, int count) {
  if (character == kBlank && count > 1) {
    out.insert(out.end(), {kCrunchBlankRun, static_cast<std::uint8_t>(count - 1)});
  } else if (character < 32 || count > 3) {
    out.insert(out.end(), {kCrunchCharRun, static_cast<std::uint8_t>(count - 1), character});
  } else {
    out.insert(out.end(), static_cast<std::size_t>(count), character);
  }
}

// The cells in stream order, with the new-line codes the layout needs. The line start only
// moves on a new line, so reaching a row after a short one takes a new line at every row
// boundary before it; rows after the last such row simply run on.
std::vector<StreamCell> StreamOrder(const ScreenImage& image, const RowWidths& widths) {
  int lastRow = -1;
  int lastJumpRow = 0;  // the last row that can only be reached by new-line codes
  for (int r = 0; r < kScreenRows; ++r) {
    if (widths[r] == 0) continue;
    lastRow = r;
    if (r > 0 && widths[r - 1] < kScreenColumns) lastJumpRow = r;
  }
  std::vector<StreamCell> cells;
  int pending = 0;
  for (int r = 0; r <= lastRow; ++r) {
    for (int c = 0; c < widths[r]; ++c) {
      const int offset = CellOffset(c + 1, r + 1);
      cells.push_back({image[offset], image[offset + 1], pending});
      pending = 0;
    }
    if (r < lastJumpRow) ++pending;
  }
  return cells;
}

}  // namespace

void DecodeCrunchedImage(const std::uint8_t* source, std::uint16_t length, ScreenImage& image,
                         CellMask* written) {
  DecodeCrunched(source, 0, length, [&](int offset, std::uint8_t character, std::uint8_t attr) {
    image[static_cast<std::size_t>(offset)] = character;
    image[static_cast<std::size_t>(offset) + 1] = attr;
    if (written != nullptr) (*written)[static_cast<std::size_t>(offset / 2)] = true;
  });
}

std::vector<std::uint8_t> CrunchScreen(const ScreenImage& image, const RowWidths& requested,
                                       const CrunchOptions& options) {
  auto isBlank = [&](const StreamCell& c) {
    return options.anyBlankForeground && c.character == kBlank;
  };
  RowWidths widths = requested;
  if (options.clearedAttribute) {
    const std::uint8_t cleared = *options.clearedAttribute;
    for (int r = 0; r < kScreenRows; ++r) {
      while (widths[r] > 0) {
        const int offset = CellOffset(widths[r], r + 1);
        const std::uint8_t ch = image[offset];
        const std::uint8_t attr = image[offset + 1];
        const bool same =
            ch == kBlank && (options.anyBlankForeground ? Background(attr) == Background(cleared)
                                                        : attr == cleared);
        if (!same) break;
        --widths[r];
      }
    }
  }
  const std::vector<StreamCell> cells = StreamOrder(image, widths);
  const std::size_t n = cells.size();

  // cost[i][a]: fewest bytes that write cells 0..i-1 and leave attribute a.
  constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();
  struct Step {
    std::uint32_t cost = kUnreached;
    std::uint8_t fromAttribute = 0;
    std::uint16_t count = 0;
  };
  std::vector<std::array<Step, 256>> best(n + 1);
  best[0][0].cost = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const StreamCell& cell = cells[i];
    for (int a = 0; a < 256; ++a) {
      const Step& here = best[i][static_cast<std::size_t>(a)];
      if (here.cost == kUnreached) continue;
      const auto from = static_cast<std::uint8_t>(a);
      // A blank keeps whatever foreground and blink are set: changing them there never
      // saves anything that changing them at the next visible cell would not.
      const std::uint8_t to =
          isBlank(cell) ? static_cast<std::uint8_t>((from & 0x8F) | (cell.attribute & 0x70))
                        : cell.attribute;
      auto fits = [&](const StreamCell& c) {
        if (c.character != cell.character) return false;
        return isBlank(c) ? Background(c.attribute) == Background(to) : c.attribute == to;
      };
      int longest = 1;
      while (i + static_cast<std::size_t>(longest) < n && longest < kMaxRun &&
             cells[i + static_cast<std::size_t>(longest)].newLinesBefore == 0 &&
             fits(cells[i + static_cast<std::size_t>(longest)])) {
        ++longest;
      }
      const std::uint32_t start =
          here.cost + static_cast<std::uint32_t>(cell.newLinesBefore + AttributeCost(from, to));
      for (int count : {1, 2, 3, longest}) {
        if (count > longest) continue;
        Step& there = best[i + static_cast<std::size_t>(count)][to];
        const std::uint32_t cost =
            start + static_cast<std::uint32_t>(RunCost(cell.character, count));
        if (cost < there.cost) there = {cost, from, static_cast<std::uint16_t>(count)};
      }
    }
  }

  // Walk back from the cheapest end state, then emit in order.
  std::size_t endAttribute = 0;
  for (std::size_t a = 0; a < 256; ++a) {
    if (best[n][a].cost < best[n][endAttribute].cost) endAttribute = a;
  }
  struct Chosen {
    std::size_t first;
    int count;
    std::uint8_t from, to;
  };
  std::vector<Chosen> chosen;
  for (std::size_t i = n, a = endAttribute; i > 0;) {
    const Step& s = best[i][a];
    chosen.push_back({i - s.count, s.count, s.fromAttribute, static_cast<std::uint8_t>(a)});
    i -= s.count;
    a = s.fromAttribute;
  }
  std::reverse(chosen.begin(), chosen.end());
  std::vector<std::uint8_t> out;
  for (const Chosen& c : chosen) {
    out.insert(out.end(), static_cast<std::size_t>(cells[c.first].newLinesBefore), kCrunchNewLine);
    EmitAttribute(out, c.from, c.to);
    EmitRun(out, cells[c.first].character, c.count);
  }
  return out;
}

std::vector<std::uint8_t> CrunchScreen(const ScreenImage& image) {
  RowWidths all;
  all.fill(kScreenColumns);
  return CrunchScreen(image, all);
}

bool PadCrunched(std::vector<std::uint8_t>& stream, std::size_t length, std::uint8_t filler) {
  if (stream.size() > length) return false;
  stream.resize(length, filler);
  return true;
}
