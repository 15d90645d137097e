// SPDX-License-Identifier: MIT
// The banner curtain: screen rows 11-22 take on new content row by row in random order. Each
// step on a row reveals one more column from the right edge, while the cell that stood at that
// column is pushed across the revealed part and drops off after column 80.
//
// The new content comes from two cell grids, one of characters and one of attributes: 12 rows
// by 80 columns of 16-bit elements, each holding its byte zero-extended, grid row k for screen
// row k + 10. The grids are 1920-byte heap blocks, taken characters first by whoever runs the
// curtain and given back after it.
#pragma once

#include <cstdint>

#include "resources/resources.h"

constexpr int kCurtainFirstRow = 11;
constexpr int kCurtainRows = 12;

// Element index of grid row 1-12, column 1-80.
constexpr int CellGridIndex(int row, int column) { return (row - 1) * 80 + (column - 1); }

// Brings section 1-5's banner onto rows 11-22 (section 1 Editorials ... 5 Artwork).
void BannerCurtain(std::uint8_t section);

// Spreads a banner image's character and attribute bytes over the two grids.
void UnpackBanner(const BannerImage& image, std::uint16_t* characters, std::uint16_t* attributes);

// Brings the grids onto rows 11-22: exactly 80 steps per row, start columns 80 down to 1, the
// rows picked at random, 1 ms after each step.
void RunCurtain(const std::uint16_t* characters, const std::uint16_t* attributes);

// One step on screen row 11-22 from start column 1-80 (above 80 it does nothing): columns
// start..80 then show the grid row. Each inner pass holds interrupts off across its cell
// writes and two waits until the display is out of vertical retrace.
void CurtainRowStep(int startColumn, int row, const std::uint16_t* characters,
                    const std::uint16_t* attributes);
