// SPDX-License-Identifier: MIT
// Every emulated frame on screen, counted from outside: the window under a private Xvfb shows
// each of the 80 steps of the first intro's slide in and of its slide out, in order, each a
// picture of its own (intro_pictures.h reads the window back after every DAMAGE report).
// Skips without Xvfb, or an X server without DAMAGE and XTEST.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/window/intro_pictures.h"
#include "tests/window/x11_session.h"

namespace {

namespace fs = std::filesystem;

// Under the sanitizers: leaks of the system libraries SDL loads are not ours.
constexpr const char* kLeakOptions =
    "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0";

std::vector<int> StepNumbers(const std::vector<xsession::Step>& steps) {
  std::vector<int> numbers;
  for (const xsession::Step& s : steps) numbers.push_back(s.step);
  return numbers;
}

TEST(WindowFrames, TheIntroSlidesShowEveryStepInOrder) {
  if (!xsession::OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb (apt-get install xvfb)";
  xsession::XvfbServer x;
  if (!x.ok()) GTEST_SKIP() << "Xvfb did not start";
  if (!xsession::DamageWatch::Available(x.display())) GTEST_SKIP() << "no DAMAGE or XTEST";
  const fs::path dir =
      fs::temp_directory_path() / ("korvan-frames-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The pictures of record, from the headless host: the font selector, the intro's image
  // when it has slid in, and the screen from before, back when it has slid out.
  const auto headless = [&](const std::string& script) {
    return xsession::HeadlessPicture(KORVAN_PATH, DATA_DIR, dir.string(), script);
  };
  const xsession::Pixels selector = headless("idle\n");
  const xsession::Pixels image = headless("idle\nkey Enter\nidle\n");
  const xsession::Pixels before = headless("idle\nkey Enter\nidle\nkey Space\nwait 1500\n");
  ASSERT_FALSE(selector.empty() || image.empty() || before.empty());

  // At scale 1 with integer scaling the window is the frame, pixel for pixel.
  xsession::Process korvan(
      {KORVAN_PATH, "--window", "--data", DATA_DIR, "--scale", "1", "--scaling", "integer"},
      {"DISPLAY=" + x.name(), kLeakOptions});
  const auto window = xsession::FindWindow(x.display(), "KoRVaN Issue ][", 10000);
  ASSERT_TRUE(window.has_value());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    xsession::WindowSize size;
    if (xsession::Grab(x.display(), *window, size) == selector) break;
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the font selector never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  std::vector<xsession::Shot> slideIn, slideOut;
  {
    xsession::DamageWatch watch(x.display(), *window);
    watch.Key(XK_Return);
    slideIn = watch.Until([&](const xsession::Pixels& p) { return p == image; }, 10000);
    watch.Key(XK_space);
    slideOut = watch.Until([&](const xsession::Pixels& p) { return p == before; }, 10000);
  }
  std::vector<int> all(80);
  for (int s = 0; s < 80; ++s) all[static_cast<std::size_t>(s)] = s + 1;
  EXPECT_EQ(StepNumbers(xsession::SlideSteps(slideIn, before, image, true)), all) << "sliding in";
  EXPECT_EQ(StepNumbers(xsession::SlideSteps(slideOut, before, image, false)), all)
      << "sliding out";
  xsession::RequestClose(x.display(), *window);
  EXPECT_EQ(korvan.Wait(5000), 0);
  fs::remove_all(dir);
}

}  // namespace
