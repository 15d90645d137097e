// SPDX-License-Identifier: MIT
// Key-to-picture latency of the window front-end, measured from outside the program under a
// private Xvfb: a key goes in through XTEST, and the time runs until the X server reports
// (DAMAGE) that the window's part which that key changes was drawn. Prints the median and
// the worst per screen.
//
//   latency_bench KORVAN DATA_DIR [WIDTHxHEIGHT] [korvan options...]   (default 1920x1080)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/process/key_latency.h"
#include "tests/window/x11_session.h"

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The window pixels that show text rows [firstRow, lastRow] (1-based) of the 4:3 picture,
// which fills the window's height and is centred across.
struct Band {
  int top = 0, bottom = 0;
};

class Bench {
 public:
  Bench(Display* display, Window window, int damageEvent)
      : display_(display), window_(window), damageEvent_(damageEvent) {
    damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
    const xsession::WindowSize size = xsession::SizeOf(display_, window_);
    height_ = size.height;
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }

  Band Rows(int firstRow, int lastRow) const {
    return {(firstRow - 1) * height_ / 25 + 2, lastRow * height_ / 25 - 2};
  }

  // Presses and releases the key; returns the seconds until a damage report that meets
  // `band` (any damage when empty), or nothing within a second.
  std::optional<double> Key(KeySym key, std::optional<Band> band) {
    Drain();
    const KeyCode code = XKeysymToKeycode(display_, key);
    const double start = Now();
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    while (Now() - start < 1.0) {
      if (XPending(display_) == 0) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 5);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != damageEvent_ + XDamageNotify) continue;
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
      const int top = d.area.y, bottom = d.area.y + d.area.height;
      if (!band || (top < band->bottom && bottom > band->top)) return Now() - start;
    }
    return std::nullopt;
  }

  // Unmeasured: a key, and time for what it starts.
  void Press(KeySym key, double settle) {
    Key(key, std::nullopt);
    Sleep(settle);
  }

 private:
  Display* display_;
  Window window_;
  int damageEvent_;
  Damage damage_ = 0;
  int height_ = 0;

  void Drain() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }
};

// Each sample too, in the order measured, with LATENCY_SAMPLES set.
void Print(const char* screen, const bench::KeyLatencies& latencies) {
  if (std::getenv("LATENCY_SAMPLES") != nullptr)
    for (double ms : latencies.milliseconds) std::printf(" %.1f", ms);
  bench::PrintLatencies(screen, latencies);
}

// Pauses between keys that land at every phase of the emulated and the display's frames.
double Pause(int i) { return 0.15 + 0.0137 * (i * 7 % 11); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: latency_bench KORVAN DATA_DIR [WIDTHxHEIGHT] [options...]\n");
    return 2;
  }
  int width = 1920, height = 1080, first = 3;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) == 2) first = 4;
  xsession::XvfbServer x(width, height);
  if (!x.ok()) {
    std::fprintf(stderr, "latency_bench: Xvfb did not start\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0, opcode = 0, xtestEvent = 0, xtestError = 0;
  if (!XDamageQueryExtension(x.display(), &damageEvent, &damageError) ||
      !XQueryExtension(x.display(), "XTEST", &opcode, &xtestEvent, &xtestError)) {
    std::fprintf(stderr, "latency_bench: the X server lacks DAMAGE or XTEST\n");
    return 2;
  }
  std::vector<std::string> command{argv[1], "--data", argv[2]};
  for (int i = first; i < argc; ++i) command.emplace_back(argv[i]);
  if (first == argc) command.emplace_back("--window");
  xsession::Process korvan(command, {"DISPLAY=" + x.name()});
  const auto window = xsession::FindWindow(x.display(), "KoRVaN Issue ][", 10000);
  if (!window) {
    std::fprintf(stderr, "latency_bench: no window appeared\n");
    return 1;
  }
  Sleep(1.5);
  std::string options;
  for (std::size_t i = 3; i < command.size(); ++i) options += " " + command[i];
  const xsession::WindowSize size = xsession::SizeOf(x.display(), *window);
  std::printf("korvan%s under Xvfb %dx%d, window %dx%d: key (XTEST) to picture (DAMAGE)\n",
              options.c_str(), width, height, size.width, size.height);
  Bench bench(x.display(), *window, damageEvent);

  // The font selector: a still screen, every key changes the selection.
  bench::KeyLatencies selector;
  for (int i = 0; i < 12; ++i) {
    selector.Add(bench.Key(i % 2 == 0 ? XK_Down : XK_Up, std::nullopt));
    Sleep(Pause(i));
  }
  Print("font selector (waits for a key)", selector);

  bench.Press(XK_Return, 2);
  bench.Press(XK_space, 2);
  bench.Press(XK_space, 6);

  // The main menu: the highlight moves down onto a label row that the pulse, which covers
  // the rows down to the highlighted label, has not touched.
  bench::KeyLatencies menu;
  for (int round = 0; round < 4; ++round) {
    for (int position = 2; position <= 5; ++position) {
      menu.Add(bench.Key(XK_Down, bench.Rows(position + 3, position + 3)));
      Sleep(Pause(position + round));
    }
    for (int i = 0; i < 4; ++i) bench.Press(XK_Up, 0.2);
  }
  Print("main menu (pulse, polls keys)", menu);

  // The help page over the main menu, and back: rows the pulse never touches.
  bench::KeyLatencies help;
  for (int i = 0; i < 8; ++i) {
    help.Add(bench.Key(i % 2 == 0 ? XK_F1 : XK_Escape, bench.Rows(15, 22)));
    Sleep(Pause(i));
  }
  Print("help page (in and out)", help);

  // An article: the text window scrolls down a line and back.
  bench.Press(XK_Return, 4);
  bench.Press(XK_Return, 4);
  bench::KeyLatencies reader;
  for (int i = 0; i < 16; ++i) {
    reader.Add(bench.Key(i % 2 == 0 ? XK_Down : XK_Up, bench.Rows(8, 21)));
    Sleep(Pause(i));
  }
  Print("article reader (retrace-paced)", reader);

  xsession::RequestClose(x.display(), *window);
  korvan.Wait(5000);
  return 0;
}
