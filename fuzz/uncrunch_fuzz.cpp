// SPDX-License-Identifier: MIT
// libFuzzer target for the crunched-screen codec: any stream decodes without reading past its
// length or writing outside the screen; any screen round-trips through the encoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/crunch_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto length = static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size);
  // Decode from a few destinations, near the start and end of the screen and outside it.
  for (int destination : {0, CellOffset(41, 13), CellOffset(80, 25), -1000}) {
    DecodeCrunched(data, destination, length, [](int offset, std::uint8_t, std::uint8_t) {
      if (offset < 0 || offset + 1 >= kScreenBytes) std::abort();
    });
  }
  if (size >= static_cast<std::size_t>(kScreenBytes)) {
    ScreenImage screen{};
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = data[i];
    const std::vector<std::uint8_t> stream = CrunchScreen(screen);
    ScreenImage back{};
    CellMask written{};
    DecodeCrunchedImage(stream.data(), static_cast<std::uint16_t>(stream.size()), back, &written);
    for (bool w : written) {
      if (!w) std::abort();
    }
    if (back != screen) std::abort();
  }
  return 0;
}
