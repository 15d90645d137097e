// SPDX-License-Identifier: MIT
// A section's menu: its banner arrives by the curtain, its titles fade in under a pulsing
// highlight; Enter opens an article or an art piece, Esc brings the main menu's rows back.
#pragma once

#include <array>
#include <cstdint>

#include "state/program_state.h"

// The last art row of each art piece, for the artwork viewer.
constexpr std::array<std::uint8_t, 4> ArtworkLastRows = {88, 123, 147, 90};

// n spaces and the title, n = (22 - its length) div 2, centring it in the list window.
HeaderLine CentreTitle(const CatalogueTitle& title);

// Runs until Esc. With `openEntry` (1-6; past the section's last entry, its last) that entry
// is highlighted and opened at once, as Enter would.
void SectionMenu(ProgramState& state, int section, int openEntry = 0);
