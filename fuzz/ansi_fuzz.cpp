// SPDX-License-Identifier: MIT
// libFuzzer target for the .ANS reader: any bytes give a picture within the limits, and the
// picture written as ANSI reads back cell for cell.
#include <cstddef>
#include <cstdint>

#include "formats/ansi.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadAnsi({data, size});
  CheckRead(read);
  if (read.picture.width > 0)
    CheckRewrite(read.picture, formats::WriteAnsi,
                 [](std::span<const std::uint8_t> b) { return formats::ReadAnsi(b); });
  return 0;
}
