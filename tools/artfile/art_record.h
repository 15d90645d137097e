// SPDX-License-Identifier: MIT
// The art file: fixed records of 150 rows x 80 cells x 2 bytes (character, attribute),
// one per piece, back to back. Rows below a piece's last row are blank cells (0x20, 0x00).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artfile/kvs_art.h"

inline constexpr std::size_t kArtRecordBytes = kArtMaxRows * kArtColumns * 2;  // 24000

// Appends the record of one piece to `out`.
void AppendArtRecord(const ArtPiece& piece, std::vector<std::uint8_t>& out);
