// SPDX-License-Identifier: MIT
#include "resources/crunch.h"

#include "platform/video.h"
#include "resources/crunch_codec.h"
#include "resources/resources.h"

// Stores each cell the decoder reports as two neighbouring bytes, character then attribute. The
// built-in screens share one template that takes the stream length from the array type and starts
// at the top-left cell.
void UncrunchScreen(const std::uint8_t* source, int destinationOffset, std::uint16_t length) {
  DecodeCrunched(source, destinationOffset, length,
                 [](int offset, std::uint8_t character, std::uint8_t attribute) {
                   PokeText(offset, character);
                   PokeText(offset + 1, attribute);
                 });
}

namespace {

template <std::size_t N>
void DrawBuiltIn(const std::array<std::uint8_t, N>& stream) {
  // The decoder takes a 16-bit length, so the cast below would cut a larger array short.
  static_assert(N <= 0xFFFF);
  UncrunchScreen(stream.data(), CellOffset(1, 1), static_cast<std::uint16_t>(N));
}

}  // namespace

void DrawMainMenuScreen() { DrawBuiltIn(MainMenuScreen); }
void DrawReaderFrame() { DrawBuiltIn(ReaderFrameScreen); }
void DrawEndScreen() { DrawBuiltIn(EndScreen); }
void DrawHelpScreen() { DrawBuiltIn(HelpScreen); }
