// `korvan --window`: the magazine in a desktop window, on the real clock.
#include <SDL2/SDL.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "host/frontends.h"
#include "host/program_runner.h"
#include "host/window/probe.h"
#include "host/window/window_display.h"
#include "host/window/window_host.h"

namespace host {

bool WindowAvailable() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Stays initialised for RunWindow, which follows at once.
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

int RunWindow(const HostOptions& options) {
  // Interrupt and termination signals end the process at once, as for any desktop program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "korvan: cannot open a window: %s\n", SDL_GetError());
    return 2;
  }
  pc::MachineSettings settings;
  settings.dataDirectory = options.dataDirectory;
  settings.heapBytes = options.heapBytes;
  settings.virtualTime = false;
  pc::Machine machine(settings);
  pc::MachineScope scope(machine);
  window::Probe probe;
  Outcome outcome;
  try {
    window::WindowDisplay display(options);
    window::WindowHost frontend(machine, display, probe);
    machine.SetFrontend(&frontend);
    frontend.PresentNow();
    outcome = RunMagazineOn(machine);
    if (probe.holdsAfterEnd()) frontend.HoldUntilClosed();
    machine.SetFrontend(nullptr);
  } catch (const std::runtime_error& error) {
    machine.SetFrontend(nullptr);
    SDL_Quit();
    std::fprintf(stderr, "korvan: %s\n", error.what());
    return 2;
  }
  SDL_Quit();
  probe.ReportStats();
  ReportOutcome(machine, outcome);
  return outcome.exitCode;
}

}  // namespace host
