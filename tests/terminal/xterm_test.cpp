// SPDX-License-Identifier: MIT
// The program in a real terminal with sixel graphics: Debian's xterm in its VT340 mode under a
// private Xvfb. The window's screenshot holds the renderer's picture (the headless host's, for
// the same keys) pixel for pixel, in sixel's colour precision: the font selector changes the
// font as it moves, the exit logo bobs; at the end the terminal is as it was.
//
// Needs xterm, Xvfb and xdotool on PATH; skips without them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/window/x11_session.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint32_t>;
using namespace std::chrono_literals;

constexpr int kW = 720, kH = 400;
constexpr int kColumns = 130, kRows = 40;  // at xterm's 6x13 font: room for the picture at 1x
constexpr const char* kTitle = "korvan-xterm-test";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sixel colours are percentages: a level is within 2 of its 8-bit value.
bool Close(std::uint32_t a, std::uint32_t b) {
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d < -2 || d > 2) return false;
  }
  return true;
}

int DifferentPixels(const Pixels& a, const Pixels& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += Close(a[i], b[i]) ? 0 : 1;
  return n;
}

class XtermVt340 : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"xterm", "Xvfb", "xdotool"})
      if (!xsession::OnPath(program))
        GTEST_SKIP() << "needs xterm, Xvfb and xdotool (apt-get install xterm xvfb xdotool)";
    x_.emplace(1280, 800);
    if (!x_->ok()) GTEST_SKIP() << "Xvfb did not start";
    dir_ = fs::temp_directory_path() / ("korvan-xterm-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    xterm_.reset();
    x_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // xterm in VT340 mode running korvan under a small script that records the terminal's
  // settings before and after and the exit status; -hold keeps the window afterwards.
  bool Start() {
    std::ofstream(dir_ / "run.sh")
        << "cd " << dir_.string() << "\n"
        << "stty -g > stty.before\n"
        << KORVAN_BINARY << " --terminal --data " << KORVAN_DATA_DIR << "\n"
        << "echo $? > status\n"
        << "stty -g > stty.after\n";
    xterm_.emplace(
        std::vector<std::string>{"xterm", "-ti", "vt340", "-geometry",
                                 std::to_string(kColumns) + "x" + std::to_string(kRows), "-T",
                                 kTitle, "-hold", "-e", "sh", (dir_ / "run.sh").string()},
        std::vector<std::string>{"DISPLAY=" + x_->name()});
    const auto found = xsession::FindWindow(x_->display(), kTitle, 10000);
    if (!found) return false;
    window_ = *found;
    return true;
  }

  Pixels Screenshot(xsession::WindowSize& size) {
    return xsession::Grab(x_->display(), window_, size);
  }
  // The picture's place in the window: centred on whole cells of xterm's font, above the
  // last row, inside xterm's border.
  Pixels Picture() {
    xsession::WindowSize size;
    const Pixels window = Screenshot(size);
    const int cw = size.width / kColumns, ch = size.height / kRows;
    if (cw <= 0 || ch <= 0) return {};
    const int border = (size.width - kColumns * cw) / 2;
    const int left = border + (kColumns * cw - kW) / 2 / cw * cw;
    const int top = border + ((kRows - 1) * ch - kH) / 2 / ch * ch;
    if (left + kW > size.width || top + kH > size.height) return {};
    Pixels picture;
    picture.reserve(static_cast<std::size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        picture.push_back(window[static_cast<std::size_t>((top + y) * size.width + left + x)]);
    return picture;
  }
  static bool Same(const Pixels& a, const Pixels& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!Close(a[i], b[i])) return false;
    return true;
  }
  bool Eventually(const std::function<bool(const Pixels&)>& done, int timeoutMs = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (done(Picture())) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(20ms);
    }
  }
  bool Shows(const Pixels& expected, int timeoutMs = 10000) {
    return Eventually([&](const Pixels& shown) { return Same(shown, expected); }, timeoutMs);
  }
  void Keys(const std::vector<std::string>& keys) {
    ASSERT_TRUE(xsession::SendKeys(x_->name(), window_, keys));
  }

  // The pictures a headless run of `script` writes: each `shot` line is a screenshot.
  std::vector<Pixels> Headless(const std::string& script) {
    std::string text;
    int shots = 0;
    std::stringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (line == "shot")
        line = "screenshot " + (dir_ / ("shot-" + std::to_string(shots++) + ".png")).string();
      text += line + "\n";
    }
    std::ofstream(dir_ / "script.txt") << text;
    xsession::Process run({KORVAN_BINARY, "--headless", "--script", (dir_ / "script.txt").string(),
                           "--data", KORVAN_DATA_DIR},
                          {});
    run.Wait(120000);
    std::vector<Pixels> pictures;
    for (int i = 0; i < shots; ++i) {
      int w = 0, h = 0;
      auto pixels =
          xsession::ReadPng((dir_ / ("shot-" + std::to_string(i) + ".png")).string(), w, h);
      EXPECT_TRUE(pixels && w == kW && h == kH) << i;
      if (pixels) pictures.push_back(*pixels);
    }
    return pictures;
  }

  std::optional<xsession::XvfbServer> x_;
  std::optional<xsession::Process> xterm_;
  Window window_ = 0;
  fs::path dir_;
};

TEST_F(XtermVt340, TheFontSelectorChangesTheFontAndTheExitLogoBobsPixelExact) {
  // The headless host's pictures: the font selector, the next font, both intro screens, the
  // main menu, and the exit screen looked at every 10 ms over a second and a half (the logo's
  // period is 750 ms).
  std::string script =
      "idle\nshot\nkey Down\nidle\nshot\nkey Enter\nidle\nshot\nkey Space\nidle\nshot\n"
      "key Space\nidle\nshot\nkey Esc\nwait 4000\n";
  for (int i = 0; i < 150; ++i) script += "shot\nwait 10\n";
  const std::vector<Pixels> headless = Headless(script);
  ASSERT_EQ(headless.size(), 155u);
  const Pixels& selector = headless[0];
  const Pixels& nextFont = headless[1];
  const Pixels& intro1 = headless[2];
  const Pixels& intro2 = headless[3];
  const Pixels& menu = headless[4];
  std::vector<Pixels> logo;  // the exit screen's distinct pictures: the logo's phases
  for (std::size_t i = 5; i < headless.size(); ++i)
    if (std::find(logo.begin(), logo.end(), headless[i]) == logo.end()) logo.push_back(headless[i]);
  ASSERT_GE(logo.size(), 5u);  // phase 1 is held 0 ms: no display frame may show it

  ASSERT_TRUE(Start());
  ASSERT_TRUE(Shows(selector)) << "the font selector is not the renderer's picture";
  Keys({"Down"});
  ASSERT_TRUE(Shows(nextFont)) << "the next font is not the renderer's picture";
  EXPECT_GT(DifferentPixels(selector, nextFont), 1000) << "the font did not change";

  // On to the main menu: Enter keeps the font, Space ends each intro screen once it stands
  // complete (a loaded machine under the sanitizers takes seconds for a wipe). The
  // highlighted menu entry pulses, so only its pixels may differ from the headless host's
  // moment.
  Keys({"Return"});
  ASSERT_TRUE(Shows(intro1, 30000)) << "the first intro screen is not the renderer's picture";
  Keys({"space"});
  ASSERT_TRUE(Shows(intro2, 30000)) << "the second intro screen is not the renderer's picture";
  Keys({"space"});
  ASSERT_TRUE(Eventually(
      [&](const Pixels& shown) {
        return shown.size() == menu.size() && DifferentPixels(shown, menu) < 3000;
      },
      30000))
      << "the main menu is not the renderer's picture";

  // The exit screen: every picture seen is one of the logo's phases, and the logo moves.
  Keys({"Escape"});
  ASSERT_TRUE(Eventually(
      [&](const Pixels& shown) {
        return std::any_of(logo.begin(), logo.end(),
                           [&](const Pixels& p) { return Same(shown, p); });
      },
      10000));
  std::vector<bool> seen(logo.size());
  int matched = 0;
  constexpr int kLooks = 40;
  for (int look = 0; look < kLooks; ++look) {
    const Pixels shown = Picture();
    for (std::size_t phase = 0; phase < logo.size(); ++phase)
      if (Same(shown, logo[phase])) {
        seen[phase] = true;
        ++matched;
        break;
      }
    std::this_thread::sleep_for(25ms);
  }
  // A look may fall while a band is being drawn.
  EXPECT_GE(matched, kLooks * 3 / 4);
  EXPECT_GE(std::count(seen.begin(), seen.end(), true), 3) << "the logo stood still";

  // A key ends the program; the terminal is as it was, the picture gone.
  Keys({"space"});
  ASSERT_TRUE(xsession::WaitForFile((dir_ / "stty.after").string(), 10000));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(ReadFile(dir_ / "status"), "0\n");
  EXPECT_EQ(ReadFile(dir_ / "stty.after"), ReadFile(dir_ / "stty.before"));
  xsession::WindowSize size;
  int coloured = 0;
  for (const std::uint32_t p : Screenshot(size)) {
    const std::uint32_t r = p >> 16, g = (p >> 8) & 255, b = p & 255;
    coloured += r != g || g != b ? 1 : 0;  // xterm's own screen is black on white
  }
  EXPECT_EQ(coloured, 0) << "the picture is still on the screen";
}

}  // namespace
