// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the key decoder in arbitrary pieces at arbitrary times: it must
// never crash, never keep more than it needs, and settle everything once time passes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terminal::KeyDecoder decoder(25'000);
  std::vector<terminal::InputEvent> out;
  std::int64_t now = 0;
  std::size_t pos = 0;
  while (pos < size) {
    // Each piece: a length byte and a time step byte, then the bytes.
    const std::size_t length = data[pos] % 16;
    const std::int64_t step = pos + 1 < size ? data[pos + 1] * 500 : 0;
    pos += 2;
    const std::size_t take = pos < size ? std::min(length, size - pos) : 0;
    now += step;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), take), now, out);
    pos += take;
    for (const auto& event : out)
      if (event.kind == terminal::InputEvent::Kind::Key && event.key.ctrlBreak &&
          (event.key.character != 0 || event.key.scan != 0))
        std::abort();
    out.clear();
  }
  const auto deadline = decoder.Deadline();
  if (deadline && *deadline > now + 25'000) std::abort();
  decoder.Expire(now + 25'000, out);
  if (decoder.Deadline().has_value()) std::abort();
  return 0;
}
