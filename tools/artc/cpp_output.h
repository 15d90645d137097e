// SPDX-License-Identifier: MIT
// Writing the generated C++ source that defines the image resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct ByteArrayOutput {
  std::string resource;  // e.g. "MainMenuScreen"
  std::vector<std::uint8_t> bytes;
};

struct ImagesSource {
  std::vector<ByteArrayOutput> arrays;  // each defines a std::array<std::uint8_t, N>
  std::vector<std::uint8_t> fontBoxTemplate;
  std::vector<std::vector<std::uint8_t>> banners;  // SectionBanners, index 0-4
  std::vector<GlyphBitmap> logoGlyphs;
};

// The whole generated file. Every array is sized by its initialiser and then converted to the
// declared type, so a wrong size does not compile.
std::string GenerateImagesSource(const ImagesSource& source);
