// SPDX-License-Identifier: MIT
#include "host/keys/typematic.h"

namespace keys {

// Keeps one held key with its stroke and next due time, so a new press replaces the earlier key's
// repeat.
void Typematic::Press(PhysicalKey key, const pc::KeyStroke& stroke, std::int64_t now) {
  held_ = key;
  stroke_ = stroke;
  next_ = now + kDelayMicroseconds;
}

void Typematic::Release(PhysicalKey key) {
  // Letting go of an earlier key leaves the latest one repeating.
  if (key == held_) held_ = PhysicalKey::Unknown;
}

std::optional<pc::KeyStroke> Typematic::Take(std::int64_t now) {
  if (held_ == PhysicalKey::Unknown || now < next_) return std::nullopt;
  next_ += kIntervalMicroseconds;
  if (next_ <= now) next_ = now + kIntervalMicroseconds;
  return stroke_;
}

}  // namespace keys
