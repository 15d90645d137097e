// SPDX-License-Identifier: MIT
// libFuzzer target for the iCE Draw reader: any bytes give a picture within the limits, and the
// picture written as iCE Draw reads back with the same cells, font and palette.
#include <cstddef>
#include <cstdint>

#include "formats/ice_draw.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadIceDraw({data, size});
  CheckRead(read);
  if (!read.picture.font) return 0;  // not of the format
  CheckRewrite(read.picture, formats::WriteIceDraw, [&](std::span<const std::uint8_t> b) {
    formats::ReadResult again = formats::ReadIceDraw(b);
    Require(again.picture.palette == read.picture.palette);
    Require(again.picture.font && again.picture.font->glyphs == read.picture.font->glyphs);
    return again;
  });
  return 0;
}
