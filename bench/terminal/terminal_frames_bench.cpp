// SPDX-License-Identifier: MIT
// How many of the first intro's slide steps the terminal front-end sends, counted from outside
// on a pseudo-terminal (tests/terminal/intro_frames.h), and how far apart they come. Prints,
// for the slide in and the slide out, the steps seen of 80, whether in order, and the median
// and longest time between two steps.
//
//   terminal_frames_bench KORVAN DATA_DIR [runs]   (default 3 runs)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/terminal/intro_frames.h"

namespace {

void Print(const char* what, const std::vector<terminal::SeenStep>& steps) {
  std::vector<double> gaps;
  bool inOrder = true;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    gaps.push_back(static_cast<double>(steps[i].at - steps[i - 1].at) / 1000.0);
    inOrder = inOrder && steps[i].step > steps[i - 1].step;
  }
  std::sort(gaps.begin(), gaps.end());
  std::printf("  %-10s %2zu of 80 steps%s, %5.1f ms apart (median), %5.1f ms the longest\n", what,
              steps.size(), inOrder ? " in order" : " OUT OF ORDER",
              gaps.empty() ? 0.0 : gaps[gaps.size() / 2], gaps.empty() ? 0.0 : gaps.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: terminal_frames_bench KORVAN DATA_DIR [runs]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  std::printf("%s on an 80x25 pseudo-terminal, TERM=xterm-256color: the first intro\n", argv[1]);
  for (int run = 1; run <= runs; ++run) {
    const terminal::IntroSlides slides = terminal::WatchIntroSlides(argv[1], argv[2]);
    if (!slides.error.empty()) {
      std::fprintf(stderr, "terminal_frames_bench: %s\n", slides.error.c_str());
      return 1;
    }
    std::printf("run %d:\n", run);
    Print("slide in", slides.in);
    Print("slide out", slides.out);
  }
  return 0;
}
