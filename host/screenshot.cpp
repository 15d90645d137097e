// SPDX-License-Identifier: MIT
#include "host/screenshot.h"

#include <ctime>
#include <vector>

#include "platform/output_file.h"
#include "platform/printable.h"
#include "render/frame_renderer.h"

namespace host {

namespace {

// Saves the adapter's picture as a PNG named after the local time. SaveScreenshot renders and
// encodes first, writes the data through one OutputFile, and only then looks for a free name;
// failures after that first step go through Failed, which words the notice.
constexpr int kMostNames = 1000;

Screenshot Failed(const std::string& folder, const std::string& why) {
  Screenshot shot;
  shot.error = why;
  shot.notice = "cannot save a screenshot in " +
                (folder == "." ? std::string("the current folder") : Printable(folder)) + ": " +
                why;
  return shot;
}

}  // namespace

Screenshot SaveScreenshot(const pc::VgaAdapter& vga, std::int64_t time, const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "korvan-%Y%m%d-%H%M%S", &local);
  // The current folder adds no "./", so the path and the notice show the bare file name.
  const std::string stem = (folder == "." ? std::string() : folder + "/") + stamp;

  std::vector<std::uint32_t> pixels(render::kFramePixels);
  render::RenderFrame(vga, time, pixels.data());
  const std::string png =
      render::EncodePng(pixels.data(), render::ScreenOf(vga).width(), render::kFrameHeight);
  if (png.empty()) return Failed(folder, "the PNG encoder failed");
  files::OutputFile file;
  if (!file.OpenNew(stem + ".png") || !file.Write(png)) return Failed(folder, file.error());
  // The first try has no number, the second ends in -2 and the last in -999.
  for (int n = 1; n < kMostNames; ++n) {
    const std::string name = n == 1 ? stem + ".png" : stem + "-" + std::to_string(n) + ".png";
    bool taken = false;
    if (file.CommitNew(name, taken)) {
      Screenshot shot;
      shot.path = name;
      shot.notice = "saved " + Printable(name);
      return shot;
    }
    // Only a taken name is worth another try; any other failure ends the search with its own
    // error.
    if (!taken) return Failed(folder, file.error());
  }
  return Failed(folder, "every name for this second is taken");
}

}  // namespace host
