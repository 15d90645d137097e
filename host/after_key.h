// SPDX-License-Identifier: MIT
// The stretch from the program reading a key to its next wait, in which a front-end hands
// over a picture the key changed at every poll point, as soon as it is complete, rather than
// at the next frame. An effect the key started (a slide, a curtain) keeps its pace after its
// first picture: the stretch also ends once the program leaves the emulated frame in which
// it showed a picture.
#pragma once

#include <cstdint>

namespace host {

class AfterKey {
 public:
  // Takes the program's count of keys read and the emulated frame of program time; true while
  // the stretch lasts, this look included. A look while the program waits is the stretch's
  // last.
  bool Look(std::uint64_t keysRead, bool programWaits, std::int64_t frame) {
    if (keysRead != keysSeen_) {
      keysSeen_ = keysRead;
      active_ = true;
      shownIn_ = -1;
    }
    if (active_ && shownIn_ >= 0 && frame > shownIn_) active_ = false;
    if (!active_) return false;
    if (programWaits) active_ = false;
    return true;
  }
  // A picture of the stretch went out in emulated frame `frame`.
  void Shown(std::int64_t frame) {
    if (shownIn_ < 0) shownIn_ = frame;
  }

 private:
  std::uint64_t keysSeen_ = 0;  // the count at the last look
  bool active_ = false;
  std::int64_t shownIn_ = -1;  // the frame of the stretch's first picture
};

}  // namespace host
