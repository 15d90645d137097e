// SPDX-License-Identifier: MIT
// Stand-ins for front-ends left out of this build.
#include <cstdio>

#include "host/frontends.h"

namespace host {

#ifndef KORVAN_HAVE_WINDOW
bool WindowAvailable() { return false; }
int RunWindow(const HostOptions&) {
  std::fprintf(stderr, "korvan: this build has no window front-end\n");
  return 2;
}
#endif

#ifndef KORVAN_HAVE_TERMINAL
int RunTerminal(const HostOptions&) {
  std::fprintf(stderr, "korvan: this build has no terminal front-end\n");
  return 2;
}
#endif

}  // namespace host
