// SPDX-License-Identifier: MIT
// libFuzzer target for the .kvs reader: any bytes give a picture within the limits or a
// one-line reason, and a picture written back as .kvs reads back with the same cells.
#include <cstddef>
#include <cstdint>

#include "formats/kvs_picture.h"
#include "fuzz/scene_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const formats::ReadResult read = formats::ReadKvsPicture({data, size}, "fuzz.kvs");
  CheckRead(read);
  if (!read.damage.empty()) {
    Require(read.picture.height == 0);
    return 0;
  }
  Require(read.picture.width == 80 && read.picture.height >= 1);
  CheckRewrite(
      read.picture,
      [](const formats::Picture& picture) {
        const std::string text = formats::KvsOfPicture(picture);
        return std::vector<std::uint8_t>(text.begin(), text.end());
      },
      [](std::span<const std::uint8_t> bytes) {
        return formats::ReadKvsPicture(bytes, "again.kvs");
      });
  return 0;
}
