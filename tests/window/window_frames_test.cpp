// SPDX-License-Identifier: MIT
// What the window shows, from outside: under a private Xvfb, each of the 80 steps of the first
// intro's slide in and of its slide out, in order, each a picture of its own (intro_pictures.h
// reads the window back after every DAMAGE report); and a frame painted right after a redraw
// never spoils the window while the X server is still behind. Skips without Xvfb, or an X
// server without DAMAGE and XTEST.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

// After gtest, whose names Xlib's macros (None) would clash with.
#include <X11/extensions/XTest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/window/picture_layout.h"
#include "render/scaler.h"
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

bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The window's pixels for the 720x400 `frame` in a 320x240 window (sharp scaling, as at the
// start without --scaling).
xsession::Pixels Scaled(const xsession::Pixels& frame) {
  constexpr int kW = 320, kH = 240;
  const window::Placement p = window::PlacePicture(host::Scaling::SharpBilinear, {kW, kH});
  render::Scaler scaler;
  scaler.Configure(render::kFrameWidth, p.width, p.height, p.smooth);
  xsession::Pixels pixels(static_cast<std::size_t>(kW * kH), 0);
  scaler.Paint(frame.data(), scaler.Whole(), pixels.data() + p.y * kW + p.x, kW);
  return pixels;
}

// A redraw (here for uncovered window contents) goes to the X server through the strip shared
// with it; the frame after it, if painted while the server has not yet copied the redraw, puts
// its own pixels where the redraw's went (at the window's top, here, where the font selector
// never draws again). The server is stopped as the redraw and a key's frame come, so that it
// is behind both: the window must still end up as the frame.
TEST(WindowFrames, AFrameRightAfterARedrawWaitsForTheServerToTakeIt) {
  if (!xsession::OnPath("Xvfb")) GTEST_SKIP() << "needs Xvfb (apt-get install xvfb)";
  xsession::XvfbServer x;
  if (!x.ok()) GTEST_SKIP() << "Xvfb did not start";
  if (!xsession::DamageWatch::Available(x.display())) GTEST_SKIP() << "no XTEST";
  const fs::path dir =
      fs::temp_directory_path() / ("korvan-redraw-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const auto headless = [&](const std::string& script) {
    return Scaled(xsession::HeadlessPicture(KORVAN_PATH, DATA_DIR, dir.string(), script));
  };
  xsession::Process korvan({KORVAN_PATH, "--window", "--data", DATA_DIR},
                           {"DISPLAY=" + x.name(), kLeakOptions});
  const auto window = xsession::FindWindow(x.display(), "KoRVaN Issue ][", 10000);
  ASSERT_TRUE(window.has_value());
  // A window no taller than the strip, so that a redraw goes in one part, not waiting.
  XResizeWindow(x.display(), *window, 320, 240);
  XSetInputFocus(x.display(), *window, RevertToParent, CurrentTime);
  XSync(x.display(), False);
  const auto shows = [&](const xsession::Pixels& expected) {
    return Eventually([&] {
      xsession::WindowSize size;
      return xsession::Grab(x.display(), *window, size) == expected;
    });
  };
  ASSERT_TRUE(shows(headless("idle\n"))) << "the font selector";
  std::string keys = "idle\n";
  for (const KeySym key : {XK_Down, XK_Down, XK_Up}) {
    keys += key == XK_Down ? "key Down\nidle\n" : "key Up\nidle\n";
    const xsession::Pixels expected = headless(keys);
    // The whole window uncovered, then the key: the server has made both events when it
    // stops, and takes korvan's redraw and frame only when it goes on.
    XClearArea(x.display(), *window, 0, 0, 0, 0, True);
    const KeyCode code = XKeysymToKeycode(x.display(), key);
    XTestFakeKeyEvent(x.display(), code, True, 0);
    XTestFakeKeyEvent(x.display(), code, False, 0);
    XSync(x.display(), False);
    kill(x.pid(), SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    kill(x.pid(), SIGCONT);
    EXPECT_TRUE(shows(expected)) << "after " << keys;
  }
  xsession::RequestClose(x.display(), *window);
  EXPECT_EQ(korvan.Wait(5000), 0);
  fs::remove_all(dir);
}

}  // namespace
