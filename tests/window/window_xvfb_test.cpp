// SPDX-License-Identifier: MIT
// The window front-end in a real X server: korvan starts in a window of the right size, keys
// typed through the window system reach the program, what the window shows is pixel for
// pixel the renderer's frame for the machine's state (and the headless host's picture of
// the same state), and closing the window ends the program with exit code 0.
//
// Needs Xvfb and xdotool on PATH; skips without them. The frame of record comes from the
// front-end's probe (KORVAN_WINDOW_PROBE, see host/window/probe.h): F12 dumps the frame
// shown and freezes the window on it while the screenshot is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "host/window/picture_layout.h"
#include "render/scaler.h"
#include "tests/window/x11_session.h"
#include "tools/icon/logo_icon.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint32_t>;

constexpr const char* kTitle = "KoRVaN Issue ][";
// Under the sanitizers: leaks of the system libraries SDL loads are not ours, and standard
// error carries only what korvan says.
constexpr const char* kLeakOptions =
    "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0";
constexpr int kW = 720, kH = 400;

class WindowUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xsession::OnPath("Xvfb") || !xsession::OnPath("xdotool"))
      GTEST_SKIP() << "needs Xvfb and xdotool (apt-get install xvfb xdotool)";
    x_.emplace();
    if (!x_->ok()) GTEST_SKIP() << "Xvfb did not start";
    dir_ = fs::temp_directory_path() / ("korvan-window-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    korvan_.reset();
    x_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts korvan --window with `options`; true when its window appeared.
  bool Start(const std::vector<std::string>& options, bool probe) {
    std::vector<std::string> argv{KORVAN_PATH, "--window", "--data", DATA_DIR};
    argv.insert(argv.end(), options.begin(), options.end());
    std::vector<std::string> env{"DISPLAY=" + x_->name(), kLeakOptions};
    if (probe) env.push_back("KORVAN_WINDOW_PROBE=" + dir_.string());
    korvan_.emplace(argv, env, (dir_ / "stdout").string(), (dir_ / "stderr").string());
    const auto found = xsession::FindWindow(x_->display(), kTitle, 10000);
    if (!found) return false;
    window_ = *found;
    return true;
  }

  void Keys(const std::vector<std::string>& keys) {
    ASSERT_TRUE(xsession::SendKeys(x_->name(), window_, keys));
  }

  // F12: the probe writes frame-N.png and freezes the window on it. Returns that frame.
  Pixels DumpFrame() {
    const fs::path path = dir_ / ("frame-" + std::to_string(++dumps_) + ".png");
    Keys({"F12"});
    EXPECT_TRUE(xsession::WaitForFile(path.string(), 5000)) << path;
    int w = 0, h = 0;
    auto pixels = xsession::ReadPng(path.string(), w, h);
    EXPECT_TRUE(pixels && w == kW && h == kH);
    return pixels ? *pixels : Pixels{};
  }

  Pixels Screenshot(xsession::WindowSize& size) {
    return xsession::Grab(x_->display(), window_, size);
  }

  // Polls the window's picture until `done` holds for it or the time is up.
  bool Eventually(const std::function<bool(const Pixels&)>& done, int timeoutMs = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      xsession::WindowSize size;
      if (done(Screenshot(size))) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool Shows(const Pixels& expected) {
    return Eventually([&](const Pixels& shown) { return shown == expected; });
  }
  // The same for the frame the program presents (the probe's dumps), whatever the window's
  // size; leaves the window frozen on the frame that matched.
  bool FrameEventually(const std::function<bool(const Pixels&)>& done, int timeoutMs = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (done(DumpFrame())) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      Keys({"F12"});  // thaw
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // The picture a headless run of `script` writes with its one screenshot command.
  Pixels Headless(const std::string& script) {
    const fs::path scriptPath = dir_ / "script.txt", shot = dir_ / "headless.png";
    std::ofstream(scriptPath) << script << "screenshot " << shot.string() << "\n";
    xsession::Process run(
        {KORVAN_PATH, "--headless", "--script", scriptPath.string(), "--data", DATA_DIR}, {});
    run.Wait(60000);
    int w = 0, h = 0;
    auto pixels = xsession::ReadPng(shot.string(), w, h);
    EXPECT_TRUE(pixels.has_value());
    return pixels ? *pixels : Pixels{};
  }

  std::optional<xsession::XvfbServer> x_;
  std::optional<xsession::Process> korvan_;
  Window window_ = 0;
  fs::path dir_;
  int dumps_ = 0;
};

int DifferentPixels(const Pixels& a, const Pixels& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

TEST_F(WindowUnderXvfb, AtScaleOneIntegerTheWindowIsThePixelExactFrame) {
  ASSERT_TRUE(Start({"--scale", "1", "--scaling", "integer"}, true));
  xsession::WindowSize size;
  Screenshot(size);
  ASSERT_EQ(size.width, kW);
  ASSERT_EQ(size.height, kH);

  // The same state as in the headless host: the font selector waiting for its first key.
  const Pixels selector = Headless("idle\n");
  ASSERT_TRUE(Shows(selector));
  const Pixels first = DumpFrame();
  EXPECT_EQ(DifferentPixels(first, selector), 0);
  EXPECT_TRUE(Shows(first));

  Keys({"F12", "Down"});  // thaw, then a key for the font selector: the next font
  const Pixels nextFont = Headless("idle\nkey Down\nidle\n");
  ASSERT_TRUE(Shows(nextFont));
  const Pixels second = DumpFrame();
  EXPECT_GT(DifferentPixels(second, first), 1000);
  EXPECT_EQ(DifferentPixels(second, nextFont), 0);
  EXPECT_TRUE(Shows(second));
}

TEST_F(WindowUnderXvfb, SharpScalingShowsTheScaledFrameOnBlackBorders) {
  ASSERT_TRUE(Start({"--scale", "1"}, true));
  xsession::WindowSize size;
  Screenshot(size);
  ASSERT_EQ(size.width, 720);  // scale 1 in the 4:3 shape
  ASSERT_EQ(size.height, 540);
  const Pixels frame = DumpFrame();
  const window::Placement p = window::PlacePicture(host::Scaling::SharpBilinear, {720, 540});
  render::Scaler scaler;
  scaler.Configure(render::kFrameWidth, p.width, p.height, p.smooth);
  Pixels expected(static_cast<std::size_t>(size.width * size.height), 0);
  scaler.Paint(frame.data(), scaler.Whole(), expected.data() + p.y * size.width + p.x, size.width);
  EXPECT_TRUE(Shows(expected));
  EXPECT_EQ(DifferentPixels(Screenshot(size), expected), 0);
}

TEST_F(WindowUnderXvfb, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
  ASSERT_TRUE(Start({}, false));
  xsession::RequestClose(x_->display(), window_);
  EXPECT_EQ(korvan_->Wait(5000), 0);
}

TEST_F(WindowUnderXvfb, AltEnterIsTheWindowsKeyNotTheProgramsKey) {
  // (Without a window manager Xvfb does not resize a fullscreen window; what can be seen is
  // that the program gets nothing, where Enter alone would close the font selector.)
  // Down after the two Alt+Enters moves the font selector's highlight, as it does when it is
  // the first key the program sees; had Enter arrived, the selector would have closed.
  ASSERT_TRUE(Start({"--scale", "1", "--scaling", "integer"}, true));
  const Pixels selector = Headless("idle\n");
  ASSERT_TRUE(FrameEventually([&](const Pixels& frame) { return frame == selector; }));
  Keys({"F12", "alt+Return", "alt+KP_Enter", "Down"});
  const Pixels nextFont = Headless("idle\nkey Down\nidle\n");
  EXPECT_TRUE(FrameEventually([&](const Pixels& frame) { return frame == nextFont; }));
  Keys({"F12", "Return"});
  EXPECT_TRUE(FrameEventually(
      [&](const Pixels& frame) { return DifferentPixels(frame, nextFont) > 1000; }));
}

}  // namespace

namespace {

TEST_F(WindowUnderXvfb, AHeldKeyRepeats) {
  ASSERT_TRUE(Start({"--scale", "1", "--scaling", "integer"}, true));
  // Down held for a second from font 2: the press and its repeats reach the last font, 5.
  xsession::Process hold({"xdotool", "windowfocus", "--sync", std::to_string(window_), "keydown",
                          "Down", "sleep", "1.2", "keyup", "Down"},
                         {"DISPLAY=" + x_->name()});
  ASSERT_EQ(hold.Wait(10000), 0);
  EXPECT_TRUE(Shows(Headless("idle\nkey Down Down Down\nidle\n")));
}

}  // namespace

namespace {

// The korvan-*.png files in `dir`, by name.
std::vector<fs::path> SavedPictures(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("korvan-", 0) == 0) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST_F(WindowUnderXvfb, PrintScreenAndF12SaveThePictureInThePicturesFolderAndSaySoAtOnce) {
  // A home of its own without user-dirs.dirs: the pictures go to $HOME, not to the folder
  // korvan was started from.
  const fs::path home = dir_ / "home";
  fs::create_directories(home);
  const std::string command = "cd '" + dir_.string() +
                              "' && exec '" KORVAN_PATH "' --window --data '" DATA_DIR
                              "' --scale 1 --scaling integer";
  korvan_.emplace(std::vector<std::string>{"/bin/sh", "-c", command},
                  std::vector<std::string>{"DISPLAY=" + x_->name(), "HOME=" + home.string(),
                                           "XDG_CONFIG_HOME=" + (dir_ / "config").string(),
                                           "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS},
                  (dir_ / "stdout").string(), (dir_ / "stderr").string());
  const auto found = xsession::FindWindow(x_->display(), kTitle, 10000);
  ASSERT_TRUE(found);
  window_ = *found;
  const Pixels selector = Headless("idle\n");
  ASSERT_TRUE(Shows(selector));
  Keys({"Print", "F12"});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (SavedPictures(home).size() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::vector<fs::path> saved = SavedPictures(home);
  ASSERT_EQ(saved.size(), 2u) << "one for each key, neither overwritten";
  EXPECT_TRUE(SavedPictures(dir_).empty()) << "a picture in the start folder";
  for (const fs::path& picture : saved) {
    int w = 0, h = 0;
    const auto pixels = xsession::ReadPng(picture.string(), w, h);
    ASSERT_TRUE(pixels) << picture;
    EXPECT_EQ(*pixels, selector) << picture;
  }
  for (const auto& entry : fs::directory_iterator(home))
    EXPECT_NE(entry.path().filename().string().rfind(".korvan-", 0), 0u)
        << "a partial picture left behind: " << entry.path();
  // Told at once: in the window's title, which then goes back to the magazine's name.
  std::string title = xsession::TitleOf(x_->display(), window_);
  EXPECT_EQ(title.rfind(std::string(kTitle) + " - saved " + home.string() + "/korvan-", 0), 0u)
      << title;
  const auto back = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((title = xsession::TitleOf(x_->display(), window_)) != kTitle &&
         std::chrono::steady_clock::now() < back)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(title, kTitle);
  xsession::RequestClose(x_->display(), window_);
  EXPECT_EQ(korvan_->Wait(5000), 0);
  std::ifstream err(dir_ / "stderr");
  const std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("korvan: saved " + saved[0].string()), std::string::npos) << said;
}

TEST_F(WindowUnderXvfb, TheWindowHasTheDesktopEntrysIcon) {
  ASSERT_TRUE(Start({}, false));
  const std::vector<std::uint32_t> icon = xsession::IconOf(x_->display(), window_);
  ASSERT_GE(icon.size(), 2u) << "no icon";
  const int size = static_cast<int>(icon[0]);
  EXPECT_EQ(icon[1], icon[0]);
  // The picture korvan-icon draws for the desktop entry's icons, at the window's size.
  const std::vector<std::uint32_t> drawn = icon::RenderIcon(icon::ShapeOfLogo(), size);
  ASSERT_EQ(icon.size(), drawn.size() + 2);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), icon.begin() + 2));
  xsession::RequestClose(x_->display(), window_);
  EXPECT_EQ(korvan_->Wait(5000), 0);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(WindowUnderXvfb, ALostDisplayEndsTheProgramWithItsOwnCodeAndOneLine) {
  ASSERT_TRUE(Start({}, false));
  x_.reset();  // the X server goes away
  EXPECT_EQ(korvan_->Wait(5000), 123);
  EXPECT_EQ(ReadText(dir_ / "stderr"), "korvan: the connection to the display was lost\n");
}

TEST_F(WindowUnderXvfb, AWindowDestroyedByAnotherProgramEndsTheProgramWithOneLine) {
  ASSERT_TRUE(Start({}, false));
  XDestroyWindow(x_->display(), window_);
  XFlush(x_->display());
  EXPECT_EQ(korvan_->Wait(5000), 123);
  EXPECT_EQ(ReadText(dir_ / "stderr"), "korvan: the window was destroyed by another program\n");
}

TEST_F(WindowUnderXvfb, ClosingTheWindowDuringTheDataCheckOfAHugeFileEndsTheProgramPromptly) {
  // The first pack is 20 GB of zeros (a sparse file): its sum takes minutes.
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  for (const auto& entry : fs::directory_iterator(DATA_DIR))
    fs::copy_file(entry.path(), data / entry.path().filename());
  fs::resize_file(data / "KOR_EDIT.PAK", std::uintmax_t{20} << 30);
  std::vector<std::string> env{"DISPLAY=" + x_->name(), kLeakOptions};
  korvan_.emplace(std::vector<std::string>{KORVAN_PATH, "--window", "--data", data.string()}, env);
  const auto found = xsession::FindWindow(x_->display(), kTitle, 10000);
  ASSERT_TRUE(found.has_value());
  xsession::RequestClose(x_->display(), *found);
  EXPECT_EQ(korvan_->Wait(5000), 0);
}

TEST_F(WindowUnderXvfb, AScaleTooLargeForTheScreenIsCutWithANote) {
  // The 1920x1080 screen holds 720x400 twice, not eight times.
  ASSERT_TRUE(Start({"--scale", "8", "--scaling", "integer"}, false));
  xsession::WindowSize size;
  Screenshot(size);
  EXPECT_EQ(size.width, 1440);
  EXPECT_EQ(size.height, 800);
  EXPECT_NE(
      ReadText(dir_ / "stderr").find("--scale 8 does not fit the screen; the window starts at 2"),
      std::string::npos);
}

TEST(WindowWithoutADisplay, ADisplayThatCannotBeReachedGetsOneClearLine) {
  // A display number no server holds, and no Wayland to fall back to.
  int number = 900;
  while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
  const fs::path err = fs::temp_directory_path() / ("korvan-nodisplay-" + std::to_string(getpid()));
  xsession::Process run({KORVAN_PATH, "--window", "--data", DATA_DIR},
                        {"DISPLAY=:" + std::to_string(number),
                         "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER=", kLeakOptions},
                        "", err.string());
  EXPECT_EQ(run.Wait(10000), 2);
  EXPECT_EQ(ReadText(err), "korvan: cannot open a window: cannot connect to the X display :" +
                               std::to_string(number) + "\n");
  fs::remove(err);
}

}  // namespace
