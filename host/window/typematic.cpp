/*
 * Repeats the last pressed key's stroke while it is held, driven by the times the caller passes
 * in.
 */
#include "host/window/typematic.h"

namespace window {

void Typematic::Press(SDL_Scancode key, const pc::KeyStroke& stroke, std::int64_t now) {
  held_ = key;
  stroke_ = stroke;
  next_ = now + kDelayMicroseconds;
}

void Typematic::Release(SDL_Scancode key) {
  if (key == held_) held_ = SDL_SCANCODE_UNKNOWN;
}

std::optional<pc::KeyStroke> Typematic::Take(std::int64_t now) {
  if (held_ == SDL_SCANCODE_UNKNOWN || now < next_) return std::nullopt;
  next_ += kIntervalMicroseconds;
  // After a late call the missed repeats are dropped, not delivered in a burst.
  if (next_ <= now) next_ = now + kIntervalMicroseconds;
  return stroke_;
}

}  // namespace window
