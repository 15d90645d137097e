// SPDX-License-Identifier: MIT
// Reading PNG files of any colour type into 0x00RRGGBB pixels, for comparing pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row-major
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// False if the file cannot be read as a PNG.
bool ReadPng(const std::string& path, PngPixels& out);
