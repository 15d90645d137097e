// SPDX-License-Identifier: MIT
#include "platform/printable.h"

// Copies bytes 0x20 to 0x7E and spells the others in hex, working on unsigned values so a high
// byte cannot index kDigits negatively.
std::string Printable(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  }
  return out;
}
