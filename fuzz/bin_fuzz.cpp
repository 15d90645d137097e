// SPDX-License-Identifier: MIT
// libFuzzer target for the .BIN reader: any bytes give a picture within the limits, and the
// picture written as .BIN reads back cell for cell.
#include <cstddef>
#include <cstdint>

#include "formats/bin.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadBin({data, size});
  CheckRead(read);
  CheckRewrite(read.picture, formats::WriteBin,
               [](std::span<const std::uint8_t> b) { return formats::ReadBin(b); });
  return 0;
}
