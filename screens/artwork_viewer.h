// SPDX-License-Identifier: MIT
// The artwork viewer: one 80-column art piece from the art file, scrolled by row and by
// 24-row page until Esc.
#pragma once

#include <cstdint>

// piece 1-4; lastRow 25-150: the piece's last art row.
void ArtworkViewer(std::uint8_t piece, std::uint8_t lastRow);
