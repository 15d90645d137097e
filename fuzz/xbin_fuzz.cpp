// SPDX-License-Identifier: MIT
// libFuzzer target for the XBin reader: any bytes give a picture within the limits, and the
// picture written as XBin reads back with the same cells, font and palette.
#include <cstddef>
#include <cstdint>

#include "formats/xbin.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadXBin({data, size});
  CheckRead(read);
  if (!read.damage.empty() && read.picture.height == 0) return 0;
  CheckRewrite(read.picture, formats::WriteXBin, [&](std::span<const std::uint8_t> b) {
    formats::ReadResult again = formats::ReadXBin(b);
    Require(again.picture.palette == read.picture.palette);
    Require(again.picture.font.has_value() == read.picture.font.has_value());
    if (again.picture.font) Require(again.picture.font->glyphs == read.picture.font->glyphs);
    return again;
  });
  return 0;
}
