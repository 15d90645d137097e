// SPDX-License-Identifier: MIT
// The terminal's answers to the start-up queries, whole, split across reads at any times, or
// hostile, and the terminal driver's size: whatever they say, the answers believed stay in
// their ranges, the cell size is plausible or unknown, the picture laid out for them is at
// most 8 times the frame each way, and the decoder settles everything by the answers' limit.
//
// Input: 8 bytes of terminal size (columns, rows, pixel width, pixel height, 16 bits each),
// then pieces of a length byte and a time step byte followed by the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/terminal/capabilities.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/pixel_picture.h"
#include "render/colour_numbers.h"

namespace {

int Word(const std::uint8_t* data) { return data[0] | data[1] << 8; }

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const terminal::TerminalSize terminalSize{Word(data), Word(data + 2), Word(data + 4),
                                            Word(data + 6)};
  constexpr std::int64_t kLimit = 1'000'000;
  terminal::KeyDecoder decoder(25'000);
  decoder.ExpectAnswers(kLimit);
  terminal::TerminalAnswers answers;
  std::vector<terminal::InputEvent> out;
  std::int64_t now = 0;
  std::size_t pos = 8;
  while (pos < size) {
    const std::size_t length = data[pos] % 64;
    const std::int64_t step = pos + 1 < size ? data[pos + 1] * 2'000 : 0;
    pos += 2;
    const std::size_t take = pos < size ? std::min(length, size - pos) : 0;
    now += step;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), take), now, out);
    pos += take;
    for (const terminal::InputEvent& event : out) answers.Take(event);
    out.clear();
  }
  // Past the limit everything is settled.
  decoder.Expire(std::max(now, kLimit) + 25'000, out);
  Check(!decoder.Deadline().has_value());
  for (const terminal::InputEvent& event : out) answers.Take(event);

  Check(answers.cellWidth >= 0 && answers.cellWidth <= terminal::kMaxCellWidth);
  Check(answers.cellHeight >= 0 && answers.cellHeight <= terminal::kMaxCellHeight);
  Check(answers.areaWidth >= 0 && answers.areaWidth <= terminal::kMaxAreaSide);
  Check(answers.areaHeight >= 0 && answers.areaHeight <= terminal::kMaxAreaSide);
  Check(answers.sixelWidth >= 0 && answers.sixelWidth <= terminal::kMaxAreaSide);
  Check(answers.colours >= 0 && answers.colours <= terminal::kMaxColours);
  const terminal::CellPixels cell = terminal::CellSizeOf(answers, terminalSize);
  Check(cell.width >= 0 && cell.width <= terminal::kMaxCellWidth);
  Check(cell.height >= 0 && cell.height <= terminal::kMaxCellHeight);

  for (const bool lastRowFree : {false, true}) {
    const terminal::PixelLayout layout = terminal::LayOutPicture(
        {terminalSize, cell, answers.sixelWidth, answers.sixelHeight}, lastRowFree);
    Check(layout.width >= 1 && layout.width <= render::kFrameWidth * terminal::kMaxScale);
    Check(layout.height >= 1 && layout.height <= render::kFrameHeight * terminal::kMaxScale);
    Check(layout.scale >= 0 && layout.scale <= terminal::kMaxScale);
    Check(layout.column >= 0 && layout.row >= 0);
    terminal::PixelPicture picture;
    picture.Layout(layout);
  }
  return 0;
}
