// SPDX-License-Identifier: MIT
// The keyboard's typematic repeat, timed by the front-end itself (the desktop's own repeat
// events are ignored): a held key repeats after 500 ms, 10.9 times a second. As on a PC only
// the key pressed last repeats, and releasing it ends the repeat.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "host/keys/physical_key.h"
#include "platform/keystroke.h"

namespace keys {

class Typematic {
 public:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t kDelayMicroseconds = 500'000;
  static constexpr std::int64_t kIntervalMicroseconds = 91'743;  // 10.9 a second

  // Times are microseconds of any steady clock.
  void Press(PhysicalKey key, const pc::KeyStroke& stroke, std::int64_t now);
  void Release(PhysicalKey key);
  void ReleaseAll() { held_ = PhysicalKey::Unknown; }

  // When the next repeat falls due; kNever while no key is held.
  std::int64_t NextRepeat() const { return held_ == PhysicalKey::Unknown ? kNever : next_; }
  // The repeated stroke if one fell due by `now`. Repeats missed while the caller was away
  // are dropped, not delivered in a burst.
  std::optional<pc::KeyStroke> Take(std::int64_t now);

 private:
  PhysicalKey held_ = PhysicalKey::Unknown;
  pc::KeyStroke stroke_{};
  std::int64_t next_ = 0;
};

}  // namespace keys
