// SPDX-License-Identifier: MIT
// The reader's percentage of n lines out of L: the quotient and the product by 100 are each
// rounded to nearest with a 40-bit binary significand (the program's 6-byte real), and the
// product is truncated. Differs from plain 100 * n / L in rare cases (61 of 100 gives 60).
#pragma once

#include <cstdint>

std::int16_t PercentageOf(std::int32_t lines, std::int32_t total);
