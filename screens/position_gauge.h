// SPDX-License-Identifier: MIT
// The reader's position gauge: a 13-cell bar of codes 198 (full) and 199 (the partial cell,
// whose glyph is rebuilt each time) on row 24, and the percentage in columns 75-77.
#pragma once

#include <cstdint>

void DrawPositionGauge(std::int16_t percentage);  // 0-100
