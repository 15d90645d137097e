// SPDX-License-Identifier: MIT
// The cells of each built-in image that the program writes over or relies on. The crunched
// screens are checked as their final streams decode over a cleared screen.
#pragma once

#include <string>
#include <vector>

#include "formats/kvs_source.h"
#include "platform/types.h"
#include "resources/crunch_codec.h"

struct Violation {
  int row;  // 1-based row of the image, for the source line; 0 for the image as a whole
  std::string message;
};

// A stream decoded over blanks in attribute 0x07, with the cells it wrote.
struct DecodedScreen {
  ScreenImage image;
  CellMask written;
};
DecodedScreen DecodeOverClearedScreen(const std::vector<std::uint8_t>& stream);

std::vector<Violation> CheckMainMenuLayout(const DecodedScreen& screen);
std::vector<Violation> CheckReaderFrameLayout(const DecodedScreen& screen);
std::vector<Violation> CheckEndScreenLayout(const DecodedScreen& screen);
std::vector<Violation> CheckHelpLayout(const DecodedScreen& screen);
std::vector<Violation> CheckFontBoxLayout(const formats::KvsImage& box);

// Whether every cell the source writes decodes to the same look (blanks in any foreground).
std::vector<Violation> CheckDecodesLikeSource(const DecodedScreen& screen,
                                              const formats::KvsImage& source, bool trimmedTails);
