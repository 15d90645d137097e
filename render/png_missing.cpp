// SPDX-License-Identifier: MIT
// PNG output where libpng is not available (the WebAssembly builds): nothing is written.
#include "render/frame_renderer.h"

namespace render {

bool WritePng(const std::string&, const std::uint32_t*, int, int, bool) { return false; }

}  // namespace render
