// SPDX-License-Identifier: MIT
// The stretch from the program reading a key to its next wait, in which a front-end hands
// over a picture the key changed at every poll point, as soon as it is complete, rather than
// at the next frame.
#pragma once

#include <cstdint>

namespace host {

class AfterKey {
 public:
  // Takes the program's count of keys read; true while the stretch lasts, this look
  // included. A look while the program waits is the stretch's last.
  bool Look(std::uint64_t keysRead, bool programWaits) {
    if (keysRead != keysSeen_) {
      keysSeen_ = keysRead;
      active_ = true;
    }
    if (!active_) return false;
    if (programWaits) active_ = false;
    return true;
  }

 private:
  std::uint64_t keysSeen_ = 0;  // the count at the last look
  bool active_ = false;
};

}  // namespace host
