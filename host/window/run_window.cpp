// SPDX-License-Identifier: MIT
// `korvan --window`: the magazine in a desktop window, on the real clock.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/frontends.h"
#include "host/program_runner.h"
#include "host/window/probe.h"
#include "host/window/window_display.h"
#include "host/window/window_host.h"
#include "host/window/x11_watch.h"
#include "platform/printable.h"

namespace host {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Starts SDL's video on a real window system. Empty on success, else the reason. It stays
// initialised for RunWindow.
std::string StartVideo() {
  // Interrupt and termination signals end the process at once, as for any desktop program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool x11 = Set("DISPLAY"), wayland = Set("WAYLAND_DISPLAY");
  if (!x11 && !wayland && !Set("SDL_VIDEODRIVER"))
    return "no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  // Only the window system the environment names is tried, so that a display that cannot
  // be reached gives one clear reason rather than the complaints of every other driver.
  if (!Set("SDL_VIDEODRIVER") && x11 != wayland) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland", SDL_HINT_OVERRIDE);
    // A Wayland display is found by name in XDG_RUNTIME_DIR (or by an absolute path).
    if (wayland && std::getenv("WAYLAND_DISPLAY")[0] != '/' && !Set("XDG_RUNTIME_DIR"))
      return std::string("cannot connect to the Wayland display ") +
             std::getenv("WAYLAND_DISPLAY") + ": XDG_RUNTIME_DIR is not set";
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (Set("SDL_VIDEODRIVER") || x11 == wayland) return SDL_GetError();
    return x11 ? std::string("cannot connect to the X display ") + std::getenv("DISPLAY")
               : std::string("cannot connect to the Wayland display ") +
                     std::getenv("WAYLAND_DISPLAY");
  }
  // SDL falls back to drivers that show nothing; those are no window.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "no graphical display";
  }
  if (driver == "x11") window::X11Watch::CatchErrors();
  return "";
}

}  // namespace

bool WindowAvailable() { return StartVideo().empty(); }

int RunWindow(const HostOptions& options) {
  if (const std::string why = StartVideo(); !why.empty()) {
    // SDL's reason may name the display, which comes from the environment.
    std::fprintf(stderr, "korvan: cannot open a window: %s\n", Printable(why).c_str());
    return 2;
  }
  window::Probe probe;
  int exitCode = 0;
  try {
    MagazineRun run(options, pc::ClockKind::Real, pc::FullBufferRule::Drop);
    window::WindowDisplay display(options);
    window::WindowHost frontend(run.machine(), display, probe);
    exitCode = run.Run(frontend).exitCode;
    probe.ReportStats(frontend.pacer().presents(), frontend.pacer().wakeUps());
  } catch (const std::runtime_error& error) {
    SDL_Quit();
    std::fprintf(stderr, "korvan: %s\n", Printable(error.what()).c_str());
    return 2;
  }
  SDL_Quit();
  return exitCode;
}

}  // namespace host
