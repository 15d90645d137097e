// SPDX-License-Identifier: MIT
#include "effects/curtain.h"

#include <algorithm>
#include <array>

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "state/program_state.h"

namespace {

std::uint16_t* TakeGrid() { return reinterpret_cast<std::uint16_t*>(AllocBlock(kCellGridBytes)); }

void GiveBackGrid(std::uint16_t* grid) {
  FreeBlock(reinterpret_cast<std::uint8_t*>(grid), kCellGridBytes);
}

}  // namespace

void BannerCurtain(std::uint8_t section) {
  std::uint16_t* characters = TakeGrid();
  std::uint16_t* attributes = TakeGrid();
  UnpackBanner(SectionBanners[static_cast<std::size_t>(section - 1)], characters, attributes);
  RunCurtain(characters, attributes);
  GiveBackGrid(attributes);
  GiveBackGrid(characters);
}

// The image is addressed from its own row 1, not from screen row 11. The last index, row 12 and
// column 80, is 959, which just fills the 960 elements of a grid.
void UnpackBanner(const BannerImage& image, std::uint16_t* characters, std::uint16_t* attributes) {
  for (int row = 1; row <= kCurtainRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto offset = static_cast<std::size_t>(CellOffset(column, row));
      characters[CellGridIndex(row, column)] = image[offset];
      attributes[CellGridIndex(row, column)] = image[offset + 1];
    }
}

void RunCurtain(const std::uint16_t* characters, const std::uint16_t* attributes) {
  // Columns of each row still to reveal; the next step on a row starts at its counter.
  std::array<std::uint8_t, kCurtainRows> remaining;
  remaining.fill(kScreenColumns);
  SeedRandom();
  do {
    const auto k = RandomBelow(kCurtainRows);
    // A finished row can still be picked. It is passed over without a delay, and the test keeps
    // the unsigned counter from wrapping below 0.
    if (remaining[k] > 0) {
      CurtainRowStep(remaining[k], static_cast<int>(k) + kCurtainFirstRow, characters, attributes);
      --remaining[k];
      DelayMs(1);
    }
  } while (std::any_of(remaining.begin(), remaining.end(), [](std::uint8_t n) { return n > 0; }));
}

void CurtainRowStep(int startColumn, int row, const std::uint16_t* characters,
                    const std::uint16_t* attributes) {
  if (startColumn > kScreenColumns) return;
  const int gridRow = row - kCurtainFirstRow + 1;
  for (int column = startColumn; column <= kScreenColumns; ++column) {
    DisableInterrupts();
    const int offset = CellOffset(column, row);
    // The old cell must move on before it is overwritten. From start column 79, old cell 79 goes
    // to column 80 and new cell 79 is written; the next pass then puts new cell 80 over the old
    // one. Column 80 has no right neighbour in its row, so nothing is copied there.
    if (column < kScreenColumns) {
      const int next = CellOffset(column + 1, row);
      PokeText(next, PeekText(offset));
      PokeText(next + 1, PeekText(offset + 1));
    }
    PokeText(offset, static_cast<std::uint8_t>(characters[CellGridIndex(gridRow, column)] & 0xFF));
    PokeText(offset + 1,
             static_cast<std::uint8_t>(attributes[CellGridIndex(gridRow, column)] & 0xFF));
    WaitOutOfRetrace();
    WaitOutOfRetrace();
    EnableInterrupts();
  }
}
