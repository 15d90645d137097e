// SPDX-License-Identifier: MIT
// libFuzzer target for the plain text reader: any bytes give a picture within the limits, of
// grey-on-black cells, none of them a line control.
#include <cstddef>
#include <cstdint>

#include "formats/ascii.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadAscii({data, size});
  CheckRead(read);
  for (const formats::Cell& cell : read.picture.cells) {
    Require(cell.attribute == 0x07);
    Require(cell.code != '\r' && cell.code != '\n' && cell.code != '\t' && cell.code != 26);
  }
  return 0;
}
