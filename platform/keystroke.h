// SPDX-License-Identifier: MIT
// One key press as the BIOS sees it: character code and scan code, or a Ctrl-Break.
#pragma once

#include <cstdint>

namespace pc {

struct KeyStroke {
  std::uint8_t character = 0;  // 0 for extended keys
  std::uint8_t scan = 0;
  bool ctrlBreak = false;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

}  // namespace pc
