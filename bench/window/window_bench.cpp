// SPDX-License-Identifier: MIT
// Timed run of the window front-end under a private Xvfb: time to the first frame, CPU use
// (of korvan, and of korvan with the X server) and wake-ups while the magazine waits on still
// screens (the font selector, the help page) and on animated ones (the main menu's pulsing
// highlight, a section menu's, the article reader's pulse and gauge paced by the vertical
// retrace, the exit screen's logo), and the resident memory.
//
//   window_bench KORVAN DATA_DIR [WIDTHxHEIGHT] [korvan options...]
//   (default: Xvfb 1920x1080, --window)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/process/process_usage.h"
#include "tests/window/x11_session.h"

namespace {

void Report(const char* what, pid_t pid, pid_t server, int seconds) {
  const bench::ProcessUsage before = bench::MeasureProcess(pid),
                            serverBefore = bench::MeasureProcess(server);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const bench::ProcessUsage after = bench::MeasureProcess(pid),
                            serverAfter = bench::MeasureProcess(server);
  const double cpu = 100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds;
  const double serverCpu = 100.0 * (serverAfter.cpuSeconds - serverBefore.cpuSeconds) / seconds;
  std::printf(
      "%-34s CPU %5.2f%% of a core (+ X %5.2f%%), %6.1f wake-ups/s, RSS %5.1f MB (peak %5.1f "
      "MB)\n",
      what, cpu, serverCpu, static_cast<double>(after.wakeUps - before.wakeUps) / seconds,
      after.residentKb / 1024.0, after.peakKb / 1024.0);
}

double FirstFrameSeconds(const std::string& stderrPath) {
  std::ifstream in(stderrPath);
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find("first frame at "); at != std::string::npos)
      return std::stod(line.substr(at + 15));
  return 0;
}

double WallSeconds() {
  using namespace std::chrono;
  return static_cast<double>(
             duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) /
         1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_bench KORVAN DATA_DIR [WIDTHxHEIGHT] [options...]\n");
    return 2;
  }
  int width = 1920, height = 1080, first = 3;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) == 2) first = 4;
  if (!xsession::OnPath("Xvfb") || !xsession::OnPath("xdotool")) {
    std::fprintf(stderr, "window_bench: needs Xvfb and xdotool (apt-get install xvfb xdotool)\n");
    return 2;
  }
  xsession::XvfbServer x(width, height);
  if (!x.ok()) {
    std::fprintf(stderr, "window_bench: Xvfb did not start\n");
    return 2;
  }
  std::vector<std::string> command{argv[1], "--data", argv[2]};
  for (int i = first; i < argc; ++i) command.emplace_back(argv[i]);
  if (first == argc) command.emplace_back("--window");
  const std::string errPath = "/tmp/korvan-window-bench-" + std::to_string(getpid()) + ".err";

  std::string options;
  for (std::size_t i = 3; i < command.size(); ++i) options += " " + command[i];
  std::printf("korvan%s under Xvfb %dx%d\n", options.c_str(), width, height);
  const double started = WallSeconds();
  xsession::Process korvan(command, {"DISPLAY=" + x.name(), "KORVAN_REPORT_FIRST_FRAME=1"}, "",
                           errPath);
  const auto window = xsession::FindWindow(x.display(), "KoRVaN Issue ][", 10000);
  if (!window) {
    std::fprintf(stderr, "window_bench: no window appeared\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const double firstFrame = FirstFrameSeconds(errPath);
  const auto size = xsession::SizeOf(x.display(), *window);
  std::printf("%-34s %dx%d, first frame %.0f ms after start\n", "window", size.width, size.height,
              (firstFrame - started) * 1000.0);

  const pid_t server = x.pid();
  auto keys = [&](std::vector<std::string> names, int settleMs) {
    xsession::SendKeys(x.name(), *window, names);
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  };
  Report("font selector (still, waits)", korvan.pid(), server, 8);
  // Font selector, intro wipe 1, intro wipe 2: then the main menu pulses its highlight.
  keys({"Return"}, 2000);
  keys({"space"}, 2000);
  keys({"space"}, 6000);
  Report("main menu (animated, polls keys)", korvan.pid(), server, 8);
  keys({"F1"}, 1000);
  Report("help page (still, polls keys)", korvan.pid(), server, 8);
  // Leave the help page, open the first section and its first article.
  keys({"Escape"}, 1000);
  keys({"Return"}, 4000);
  Report("section menu (animated, polls keys)", korvan.pid(), server, 8);
  keys({"Return"}, 4000);
  Report("article reader (animated, retrace)", korvan.pid(), server, 8);
  // Back to the main menu and out: the exit screen's logo turns until a key.
  keys({"Escape"}, 2000);
  keys({"Escape"}, 3000);
  keys({"Escape"}, 4000);
  Report("exit screen (animated logo, delays)", korvan.pid(), server, 8);

  xsession::RequestClose(x.display(), *window);
  const auto code = korvan.Wait(5000);
  std::printf("%-34s exit code %d\n", "window closed", code ? *code : -1);
  unlink(errPath.c_str());
  return 0;
}
