// SPDX-License-Identifier: MIT
// korvan-icon: writes the application icon, drawn from the exit screen's logo glyphs.
//
//   korvan-icon png SIZE OUT.png   a SIZE x SIZE RGBA picture (SIZE 8-1024)
//   korvan-icon svg OUT.svg        the scalable icon
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/frame_renderer.h"
#include "tools/icon/logo_icon.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "png" && argc == 4) {
    const std::string sizeText = argv[2];
    const int size =
        sizeText.find_first_not_of("0123456789") == std::string::npos && sizeText.size() <= 4
            ? std::stoi(sizeText)
            : 0;
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "korvan-icon: not a size from 8 to 1024: %s\n", argv[2]);
      return 2;
    }
    const std::vector<std::uint32_t> pixels = icon::RenderIcon(icon::ShapeOfLogo(), size);
    if (!render::WritePng(argv[3], pixels.data(), size, size, true)) {
      std::fprintf(stderr, "korvan-icon: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (command == "svg" && argc == 3) {
    std::ofstream out(argv[2]);
    out << icon::IconSvg(icon::ShapeOfLogo());
    out.close();
    if (!out) {
      std::fprintf(stderr, "korvan-icon: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "usage: korvan-icon png SIZE OUT.png\n       korvan-icon svg OUT.svg\n");
  return 2;
}
