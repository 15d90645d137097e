// SPDX-License-Identifier: MIT
// The first intro's slides as the terminal front-end sends them, counted from outside: korvan
// on a fresh 80x25 pseudo-terminal that answers its queries as a terminal with synchronized
// updates does, so that each frame comes as one update. Each update is drawn into a model
// terminal (vt_model.h), and each picture that differs from the one before is matched
// against the slide's steps, computed from the screen before the slide and the intro's image
// as the terminal showed them. Shared by the pty tests and the terminal's frames bench.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace terminal {

struct SeenStep {
  int step = 0;         // 1-80
  std::int64_t at = 0;  // when its update had come, in microseconds of the steady clock
};

struct IntroSlides {
  std::vector<SeenStep> in, out;  // the steps seen, in the order they came
  std::string error;              // what went wrong, if anything
};

// Runs `korvan` on the data in `data` to the font selector, presses Enter and watches the
// slide in, then Space and watches the slide out.
IntroSlides WatchIntroSlides(const std::string& korvan, const std::string& data);

}  // namespace terminal
