// SPDX-License-Identifier: MIT
#include "host/screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "render/frame_renderer.h"

namespace host {

std::string SaveScreenshot(const pc::VgaAdapter& vga, std::int64_t time) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "korvan-%Y%m%d-%H%M%S", &local);

  // The picture is written under a hidden name and then linked to its own, so a file named
  // korvan-*.png is always whole, and a name taken meanwhile is never overwritten.
  const std::string partial = ".korvan-screenshot-" + std::to_string(getpid()) + ".part";
  std::vector<std::uint32_t> pixels(render::kFramePixels);
  render::RenderFrame(vga, time, pixels.data());
  std::string name;
  if (render::WritePng(partial, pixels.data(), render::ScreenOf(vga).width(),
                       render::kFrameHeight)) {
    std::string candidate = std::string(stamp) + ".png";
    for (int n = 2; n < 1000; ++n) {
      if (link(partial.c_str(), candidate.c_str()) == 0) {
        name = candidate;
        break;
      }
      struct stat info {};
      if (errno != EEXIST && stat(candidate.c_str(), &info) != 0) {
        // A file system without hard links: the free name is taken by renaming.
        if (rename(partial.c_str(), candidate.c_str()) == 0) name = candidate;
        break;
      }
      candidate = std::string(stamp) + "-" + std::to_string(n) + ".png";
    }
  }
  unlink(partial.c_str());
  return name;
}

}  // namespace host
