// SPDX-License-Identifier: MIT
#include "host/terminal/notice_line.h"

#include <algorithm>

namespace terminal {

namespace {

std::string AtRow(int row) {
  return "\x1b"
         "7\x1b[" +
         std::to_string(row + 1) + ";1H\x1b[0m\x1b[2K";
}

}  // namespace

std::string NoticeLine(int row, int columns, std::string_view text) {
  // The last column is left free: a character there would wrap on some terminals.
  const std::size_t room = static_cast<std::size_t>(std::max(columns - 1, 0));
  std::string out = AtRow(row);
  out.append(text.substr(0, room));
  return out.append(
      "\x1b"
      "8");
}

std::string ClearedLine(int row) {
  return AtRow(row).append(
      "\x1b"
      "8");
}

}  // namespace terminal
