// SPDX-License-Identifier: MIT
// PNG output where libpng is not available (the WebAssembly builds): nothing is written.
#include "render/frame_renderer.h"

namespace render {

std::string EncodePng(const std::uint32_t*, int, int, bool) { return {}; }

bool WritePng(const std::string&, const std::uint32_t*, int, int, bool, std::string& error) {
  error = "this build has no PNG output";
  return false;
}

}  // namespace render
