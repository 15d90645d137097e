// SPDX-License-Identifier: MIT
// GIF output where giflib is not available (the WebAssembly builds): nothing is written.
#include "render/gif_writer.h"

namespace render {

GifWriter::~GifWriter() = default;
bool GifWriter::Open(const std::string&, int width, int height) {
  width_ = width;
  height_ = height;
  failed_ = true;
  error_ = "this build has no GIF output";
  return false;
}
bool GifWriter::AddFrame(const std::uint32_t*, int) { return false; }
bool GifWriter::Close() { return !failed_; }

}  // namespace render
