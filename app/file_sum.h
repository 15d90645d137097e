// SPDX-License-Identifier: MIT
// The byte sum that guards the data files: every byte up to the first byte 26 after the
// first position (the first byte always counts; an empty file counts 26), modulo kSumModulus.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sums stay below the modulus, so a sum plus a byte value stays in the signed 16-bit range.
constexpr std::int16_t kSumModulus = 32503;
// The sum of a file that cannot be opened; no real sum equals it.
constexpr std::int16_t kUnopenableSum = -1;

// Sums a file of the data directory through the platform's text-file reading. Returns
// kUnopenableSum when it cannot be opened; read and close errors stop the program.
std::int16_t FileSum(std::string_view name);

// What an author who changed a data file is told: the program's expected sums are computed
// from the source tree's data/ when korvan is built, so a rebuild brings them up to date.
// One line, naming the command that rebuilds from the source tree (no folder of the machine
// that built the program).
std::string SumsRebuildHint();
