// SPDX-License-Identifier: MIT
// The built-in resources: screens, banners, the font box, fonts and small tables. All of it
// is read-only data compiled from assets/ at build time; the array types fix every size.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

using BannerImage = std::array<std::uint8_t, 1920>;   // 12 rows x 80 cells, shown on rows 11-22
using FontTable = std::array<std::uint8_t, 3568>;     // glyphs of codes 33-255, 16 bytes each
using FontBoxImage = std::array<std::uint8_t, 2720>;  // 17 rows x 80 cells; '`' is transparent

constexpr std::uint8_t kTransparentCell = 0x60;  // '`' in the font box template

// Small tables.
extern const std::array<std::uint8_t, 8> GaugeRowPatterns;
extern const GlyphBitmap GaugeFullGlyph;
extern const std::array<ShortString<4>, 4> SectionCodes;  // sections 1-4 at index 0-3
extern const std::array<ShortString<10>, 5> MenuLabels;   // menu positions 1-5 at index 0-4

// Images.
extern const FontBoxImage FontBoxTemplate;
extern const std::array<GlyphBitmap, 8> LogoGlyphs;  // top row left to right, then bottom row
extern const ScreenImage IntroScreen1;
extern const ScreenImage IntroScreen2;
extern const std::array<std::uint8_t, 2019> MainMenuScreen;  // crunched streams
extern const std::array<std::uint8_t, 622> ReaderFrameScreen;
extern const std::array<std::uint8_t, 2016> EndScreen;
extern const std::array<std::uint8_t, 1780> HelpScreen;
extern const std::array<BannerImage, 5> SectionBanners;  // section numbers 1-5 at index 0-4

// Fonts, by font number 1-5 at index 0-4; font 5 has the system shapes.
extern const std::array<FontTable, 5> FontTables;
