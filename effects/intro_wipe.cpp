// SPDX-License-Identifier: MIT
#include "effects/intro_wipe.h"

#include "platform/console.h"
#include "platform/video.h"

namespace {

constexpr int kSteps = kScreenColumns;

void PutCell(const std::uint8_t* source, int column, int row) {
  CopyToTextBuffer(source, CellOffset(column, row), 2);
}

// Step s of the slide in. Odd rows show image columns 1..s at screen columns 81-s..80 (left
// to right); even rows show image columns 81-s..80 at screen columns 1..s (from s down to 1).
void SlideInStep(const ScreenImage& image, int s) {
  for (int row = 1; row <= kScreenRows; row += 2)
    CopyToTextBuffer(&image[CellOffset(1, row)], CellOffset(kScreenColumns + 1 - s, row), 2 * s);
  for (int row = 2; row <= kScreenRows; row += 2)
    for (int column = s; column >= 1; --column)
      PutCell(&image[CellOffset(column + kScreenColumns - s, row)], column, row);
}

// Step s of the slide out, every cell of every row rewritten. Odd rows: the image moves on to
// the left, the saved screen is uncovered from the right. Even rows: the image moves on to the
// right (written from column 80 down), the saved screen is uncovered from the left.
void SlideOutStep(const ScreenImage& image, const SavedScreen& saved, int s) {
  for (int row = 1; row <= kScreenRows; row += 2)
    for (int column = 1; column <= kScreenColumns; ++column)
      PutCell(column + s <= kScreenColumns ? &image[CellOffset(column + s, row)]
                                           : &saved[CellOffset(column, row)],
              column, row);
  for (int row = 2; row <= kScreenRows; row += 2)
    for (int column = kScreenColumns; column >= 1; --column)
      PutCell(column > s ? &image[CellOffset(column - s, row)] : &saved[CellOffset(column, row)],
              column, row);
}

}  // namespace

// The copies alone would pass faster than the eye on any machine, so every step is held
// until the next vertical retrace has ended: one step per display frame, 80 frames a slide.
void IntroWipe(const ScreenImage& image) {
  SavedScreen saved;
  CopyFromTextBuffer(saved.data(), 0, kScreenBytes);

  for (int s = 1; s <= kSteps; ++s) {
    SlideInStep(image, s);
    WaitVerticalRetrace();
  }

  PollUntilKeyAvailable();
  ReadKeyCode();

  for (int s = 1; s <= kSteps; ++s) {
    SlideOutStep(image, saved, s);
    WaitVerticalRetrace();
  }
}
