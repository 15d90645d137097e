// SPDX-License-Identifier: MIT
// How many of the first intro's slide steps the window shows, counted from outside under a
// private Xvfb (intro_pictures.h: the window read back after every DAMAGE report), and how far
// apart they come. Prints, for the slide in and the slide out, the steps shown of 80, whether
// in order, and the median and longest time between two steps.
//
//   frames_bench KORVAN DATA_DIR [runs]   (default 3 runs)
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/intro_pictures.h"
#include "tests/window/x11_session.h"

namespace {

void Print(const char* what, const std::vector<xsession::Step>& steps) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < steps.size(); ++i)
    gaps.push_back(static_cast<double>(steps[i].at - steps[i - 1].at) / 1000.0);
  std::sort(gaps.begin(), gaps.end());
  bool inOrder = true;
  for (std::size_t i = 1; i < steps.size(); ++i)
    inOrder = inOrder && steps[i].step > steps[i - 1].step;
  std::printf("  %-10s %2zu of 80 steps%s, %5.1f ms apart (median), %5.1f ms the longest\n", what,
              steps.size(), inOrder ? " in order" : " OUT OF ORDER",
              gaps.empty() ? 0.0 : gaps[gaps.size() / 2], gaps.empty() ? 0.0 : gaps.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: frames_bench KORVAN DATA_DIR [runs]\n");
    return 2;
  }
  const std::string korvan = argv[1], data = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvan-frames-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto headless = [&](const std::string& script) {
    return xsession::HeadlessPicture(korvan, data, dir.string(), script);
  };
  const xsession::Pixels selector = headless("idle\n");
  const xsession::Pixels image = headless("idle\nkey Enter\nidle\n");
  const xsession::Pixels before = headless("idle\nkey Enter\nidle\nkey Space\nwait 1500\n");
  std::printf("%s under Xvfb, window 720x400 (--scale 1 --scaling integer): the first intro\n",
              korvan.c_str());
  for (int run = 1; run <= runs; ++run) {
    xsession::XvfbServer x;
    if (!x.ok() || !xsession::DamageWatch::Available(x.display())) {
      std::fprintf(stderr, "frames_bench: no Xvfb with DAMAGE and XTEST\n");
      return 2;
    }
    xsession::Process program(
        {korvan, "--window", "--data", data, "--scale", "1", "--scaling", "integer"},
        {"DISPLAY=" + x.name()});
    const auto window = xsession::FindWindow(x.display(), "KoRVaN Issue ][", 10000);
    if (!window) {
      std::fprintf(stderr, "frames_bench: no window appeared\n");
      return 1;
    }
    for (int tries = 0; tries < 500; ++tries) {
      xsession::WindowSize size;
      if (xsession::Grab(x.display(), *window, size) == selector) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<xsession::Shot> in, out;
    {
      xsession::DamageWatch watch(x.display(), *window);
      watch.Key(XK_Return);
      in = watch.Until([&](const xsession::Pixels& p) { return p == image; }, 10000);
      watch.Key(XK_space);
      out = watch.Until([&](const xsession::Pixels& p) { return p == before; }, 10000);
    }
    std::printf("run %d:\n", run);
    Print("slide in", xsession::SlideSteps(in, before, image, true));
    Print("slide out", xsession::SlideSteps(out, before, image, false));
    xsession::RequestClose(x.display(), *window);
    program.Wait(5000);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
