// SPDX-License-Identifier: MIT
// libFuzzer target for the TundraDraw reader: any bytes give a picture within the limits, and
// the picture written as TundraDraw reads back with the same characters in the same colours
// (the numbers of colours not in the standard palette may differ).
#include <array>
#include <cstddef>
#include <cstdint>

#include "formats/standard_look.h"
#include "formats/tundra.h"
#include "fuzz/scene_fuzz_checks.h"

namespace {

std::array<std::uint8_t, 3> Shown(const formats::Picture& p, int colour) {
  return p.palette.value_or(formats::StandardPalette())[static_cast<std::size_t>(colour)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadTundra({data, size});
  CheckRead(read);
  const formats::Picture& p = read.picture;
  if (p.height == 0) return 0;
  const std::vector<std::uint8_t> bytes = formats::WriteTundra(p);
  const formats::ReadResult again = formats::ReadTundra(bytes);
  Require(again.damage.empty());
  Require(again.picture.width == p.width && again.picture.height == p.height);
  for (std::size_t i = 0; i < p.cells.size(); ++i) {
    const formats::Cell& was = p.cells[i];
    const formats::Cell& now = again.picture.cells[i];
    if (was == formats::kUnwrittenCell) continue;  // written back as code 0 in its colours
    Require(now.code == was.code);
    Require(Shown(again.picture, now.attribute & 15) == Shown(p, was.attribute & 15));
    Require(Shown(again.picture, now.attribute >> 4) == Shown(p, was.attribute >> 4));
  }
  return 0;
}
