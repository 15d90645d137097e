// SPDX-License-Identifier: MIT
// libFuzzer target for the PCBoard reader: any bytes give a picture within the limits, and the
// picture written as PCBoard reads back cell for cell.
#include <cstddef>
#include <cstdint>

#include "formats/pcboard.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadPcBoard({data, size});
  CheckRead(read);
  CheckRewrite(read.picture, formats::WritePcBoard,
               [](std::span<const std::uint8_t> b) { return formats::ReadPcBoard(b); });
  return 0;
}
