// SPDX-License-Identifier: MIT
// The built-in resources by name: their raw bytes and how a preview shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class PreviewKind {
  None,      // a small table: nothing to look at
  Screen,    // 4000 raw bytes
  Crunched,  // a crunched stream, decoded over a cleared screen
  Banner,    // 1920 bytes, shown on rows 11-22 of the main menu
  Banners,   // all five banners, the first shown
  FontBox,   // the font box template over the main menu
  Logo,      // the logo glyphs, on the end screen
  Font,      // one font table, as a glyph chart
  Fonts,     // all five tables, the first charted
};

struct ResourceEntry {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
  PreviewKind preview;
  int number = 1;  // banner section or font number, for the previews
};

const std::vector<ResourceEntry>& ResourceTable();
const ResourceEntry* FindResource(std::string_view name);
