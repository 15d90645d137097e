// SPDX-License-Identifier: MIT
// korvan-icon: writes the application icon, drawn from the exit screen's logo glyphs.
//
//   korvan-icon png SIZE OUT.png   a SIZE x SIZE RGBA picture (SIZE 8-1024)
//   korvan-icon svg OUT.svg        the scalable icon
#include <cstdio>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "render/frame_renderer.h"
#include "tools/icon/logo_icon.h"

namespace {

// Returns the exit status 1 so that Run can pass it straight on; wrong arguments give 2 instead.
int CannotWrite(const char* path, const std::string& why) {
  std::fprintf(stderr, "korvan-icon: %s: cannot write: %s\n", Printable(path).c_str(),
               why.c_str());
  return 1;
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "png" && argc == 4) {
    const std::string sizeText = argv[2];
    // Text with a non-digit or more than four characters becomes 0, which the range check below
    // rejects: "64px" fails, while "0064" is taken as 64.
    const int size =
        sizeText.find_first_not_of("0123456789") == std::string::npos && sizeText.size() <= 4
            ? std::stoi(sizeText)
            : 0;
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "korvan-icon: not a size from 8 to 1024: %s\n",
                   Printable(argv[2]).c_str());
      return 2;
    }
    const std::vector<std::uint32_t> pixels = icon::RenderIcon(icon::ShapeOfLogo(), size);
    // `why` is declared in the condition so that it is still alive in the failing branch, where it
    // holds the writer's reason.
    if (std::string why; !render::WritePng(argv[3], pixels.data(), size, size, true, why))
      return CannotWrite(argv[3], why);
    return 0;
  }
  if (command == "svg" && argc == 3) {
    // The whole SVG text is built in memory before WriteFile is called.
    if (std::string why; !files::WriteFile(argv[2], icon::IconSvg(icon::ShapeOfLogo()), why))
      return CannotWrite(argv[2], why);
    return 0;
  }
  // A known command with the wrong number of arguments also ends up here.
  std::fprintf(stderr, "usage: korvan-icon png SIZE OUT.png\n       korvan-icon svg OUT.svg\n");
  return 2;
}

}  // namespace

// Run's status goes through FinishStandardStreams, whose result becomes the exit status of the
// process.
int main(int argc, char** argv) {
  return files::FinishStandardStreams(Run(argc, argv), "korvan-icon");
}
