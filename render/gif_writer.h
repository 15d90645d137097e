// SPDX-License-Identifier: MIT
// Animated GIF output, a frame at a time. Every frame is exact: it carries its own colour
// table of the colours it holds (at most 256; a text-mode frame shows at most 16), stores
// only the rectangle that changed since the frame before and is drawn over it, and is shown
// for its own delay. The animation loops. The file is written the one safe way
// (platform/output_file.h): it appears under its name only when Close succeeds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/output_file.h"

struct GifFileType;

namespace render {

class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();  // closes a file left open

  // Starts `path` for frames of width x height; false when it cannot be written.
  bool Open(const std::string& path, int width, int height);
  // One frame of 0x00RRGGBB pixels, shown for `delayCentiseconds`. False when it holds more
  // than 256 colours or the file cannot be written.
  bool AddFrame(const std::uint32_t* pixels, int delayCentiseconds);
  // Ends the file and gives it its name; false when any write failed (nothing is left).
  bool Close();
  bool IsOpen() const { return gif_ != nullptr; }
  // Why the last Open, AddFrame or Close failed.
  const std::string& error() const { return error_; }

 private:
  GifFileType* gif_ = nullptr;
  std::unique_ptr<files::OutputFile> file_;  // where giflib's bytes go
  std::string error_;
  int width_ = 0;
  int height_ = 0;
  bool failed_ = false;
  std::vector<std::uint32_t> previous_;  // the frame before, empty before the first

  void Failed();
};

}  // namespace render
