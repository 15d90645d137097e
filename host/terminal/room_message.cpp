// SPDX-License-Identifier: MIT
#include "host/terminal/room_message.h"

#include <optional>
#include <string_view>

namespace terminal {

namespace {

// `text` wrapped at its blanks into lines of at most `columns`, if that takes at most `rows`
// lines and no word is wider than a line.
std::optional<std::vector<std::string>> Wrap(std::string_view text, int columns, int rows) {
  std::vector<std::string> lines;
  const auto width = static_cast<std::size_t>(columns);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(pos, end - pos);
    // A word that cannot fit refuses the whole wording instead of being split, and RoomMessage
    // goes on to the next one.
    if (word.size() > width) return std::nullopt;
    // The 1 is the blank that would join the word. At 10 columns "Needs" and "80x25." would come
    // to 5 + 1 + 6 = 12 and part, while "80x25. Esc" is exactly 10 and stays together.
    if (lines.empty() || lines.back().size() + 1 + word.size() > width) {
      lines.emplace_back(word);
    } else {
      lines.back() += ' ';
      lines.back() += word;
    }
    pos = end + 1;
  }
  if (lines.size() > static_cast<std::size_t>(rows)) return std::nullopt;
  return lines;
}

}  // namespace

std::vector<std::string> RoomMessage(int columns, int rows) {
  // Must come before Wrap, which casts both numbers to size_t: a negative one would become a huge
  // limit.
  if (columns <= 0 || rows <= 0) return {};
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string wordings[] = {
      "Please make the terminal larger: KoRVaN needs 80x25, this one is " + size +
          ". Esc, q or Ctrl+C quits and restores the terminal.",
      "Please make the terminal larger: KoRVaN needs 80x25, this one is " + size + ". Esc quits.",
      "KoRVaN needs 80x25, this is " + size + ". Esc quits.",
      "Needs 80x25. Esc quits.",
      "80x25",
  };
  // Longest first, so the first that fits says the most. On 5 columns and 1 row only "80x25"
  // passes; on 4 columns nothing does.
  for (const std::string& wording : wordings)
    if (auto lines = Wrap(wording, columns, rows)) return *lines;
  return {};
}

}  // namespace terminal
