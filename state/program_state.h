// SPDX-License-Identifier: MIT
// The program-wide variables of the magazine, and accessors for the ones kept in heap blocks.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

using PaletteSnapshot = std::array<std::array<std::uint8_t, 3>, 64>;  // DAC entries 0-63
using CatalogueTitle = ShortString<20>;
using TextLine = ShortString<76>;
using HeaderLine = ShortString<255>;
// A line number in an article pack, counted from 0. 64 bits hold any line number a file can
// have, so neither a start line nor the counter that finds it ever wraps.
using PackLine = std::int64_t;

constexpr int kSections = 5;
constexpr int kEntriesPerSection = 6;
constexpr std::uint16_t kTitleTableBytes =
    kSections * kEntriesPerSection * sizeof(CatalogueTitle);  // 630
constexpr int kTextSlots = 200;
constexpr std::uint16_t kArticleTextBytes = kTextSlots * sizeof(TextLine);  // 15400
constexpr std::uint16_t kCellGridBytes = 12 * 80 * 2;                       // 1920

struct ArticleHeader {
  HeaderLine title;
  HeaderLine author;
  HeaderLine date;
};

struct ProgramState {
  // Start-up and shut-down.
  std::uint8_t currentFont = 2;
  std::uint8_t lastKey = 0;
  GlyphBitmap savedGlyph198;
  GlyphBitmap savedGlyph199;

  // The catalogue: titles live in a 630-byte heap block, 5 sections x 6 entries.
  std::uint8_t* titles = nullptr;
  std::array<std::uint8_t, kSections> articleCount{};
  std::array<std::array<PackLine, 10>, kSections> startLine{};

  // The open article: the header, and the text in a 15400-byte block of 200 slots.
  ArticleHeader header;
  std::uint8_t* articleText = nullptr;
  std::int16_t lineCount = 0;

  // The reader's position and animation.
  std::uint8_t topLine = 1;
  std::int16_t targetPercentage = 0;
  std::uint8_t shownPercentage = 0;
  std::uint8_t frameCounter = 0;
  std::int8_t pulseLevel = 0;
  std::int8_t pulseStep = 0;
  std::uint8_t redLevel = 0;

  // The palette as it was after the intro screens; every fade scales it.
  PaletteSnapshot palette{};

  // The main menu's rows 11-22 as first drawn: two 1920-byte cell grids, never given back.
  std::uint16_t* savedMenuChars = nullptr;
  std::uint16_t* savedMenuAttributes = nullptr;
};

// Section 1-5, entry 1-6.
inline CatalogueTitle& TitleOf(ProgramState& state, int section, int entry) {
  return reinterpret_cast<CatalogueTitle*>(
      state.titles)[(section - 1) * kEntriesPerSection + (entry - 1)];
}

// Slot 1-200 of the open article's text.
inline TextLine& ArticleLine(ProgramState& state, int slot) {
  return reinterpret_cast<TextLine*>(state.articleText)[slot - 1];
}
