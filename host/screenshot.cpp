#include "host/screenshot.h"

#include <sys/stat.h>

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
  std::string name = std::string(stamp) + ".png";
  struct stat info {};
  for (int n = 2; stat(name.c_str(), &info) == 0; ++n)
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  std::vector<std::uint32_t> pixels(render::kFramePixels);
  render::RenderFrame(vga, time, pixels.data());
  if (!render::WritePng(name, pixels.data(), render::kFrameWidth, render::kFrameHeight)) return "";
  return name;
}

}  // namespace host
