// SPDX-License-Identifier: MIT
// What every reader of the scene's formats promises for any input, checked by the fuzz
// targets: a picture within the limits whose cells fill it exactly, a one-line reason, and
// cells that its format's writer writes and its reader reads back unchanged.
#pragma once

#include <cstdlib>
#include <span>

#include "formats/picture.h"

inline void Require(bool ok) {
  if (!ok) std::abort();
}

inline void CheckRead(const formats::ReadResult& read) {
  const formats::Picture& p = read.picture;
  Require(p.width >= 0 && p.width <= formats::kMaxColumns);
  Require(p.height >= 0 && p.height <= formats::kMaxRows);
  Require(p.cells.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  Require(read.damage.find('\n') == std::string::npos);
  if (p.font)
    Require(p.font->height >= 1 && p.font->height <= 32 &&
            (p.font->Count() == 256 || p.font->Count() == 512));
}

template <typename Write, typename Read>
void CheckRewrite(const formats::Picture& picture, Write write, Read read) {
  const std::vector<std::uint8_t> bytes = write(picture);
  const formats::ReadResult again = read(std::span<const std::uint8_t>(bytes));
  Require(again.damage.empty());
  Require(again.picture.width == picture.width && again.picture.height == picture.height);
  Require(again.picture.cells == picture.cells);
}
