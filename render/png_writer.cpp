// SPDX-License-Identifier: MIT
#include <png.h>

#include <vector>

#include "platform/output_file.h"
#include "render/frame_renderer.h"

namespace render {

namespace {

// libpng's errors end the encoding through its jump, without libpng's own message; the
// caller reports the failure.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// libpng hands over the file in pieces; the pointer given to png_set_write_fn is the string that
// collects them in order.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}
// A string has nothing to flush, but with no function given libpng would fall back on its own,
// which expects a FILE.
void NoFlush(png_structp) {}

}  // namespace

std::string EncodePng(const std::uint32_t* pixels, int width, int height, bool alpha) {
  std::string encoded;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set after the jump's mark
  const std::size_t channels = alpha ? 4 : 3;
  // Made before setjmp, so that an error's jump does not pass over its construction or
  // destruction.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels);
  // setjmp gives 0 on the first pass; an error in any call below comes back here with 1 and skips
  // the block with `ok` still false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &encoded, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p =
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
        png_byte* out = &row[static_cast<std::size_t>(x) * channels];
        out[0] = static_cast<png_byte>(p >> 16);
        out[1] = static_cast<png_byte>(p >> 8);
        out[2] = static_cast<png_byte>(p);
        // With `alpha` the top byte must hold the opacity: plain 0x00RRGGBB pixels would come out
        // fully transparent.
        if (alpha) out[3] = static_cast<png_byte>(p >> 24);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached on success and failure alike; null pointers are accepted.
  png_destroy_write_struct(&png, &info);
  // A partial image is dropped, so an empty string means failure to WritePng.
  if (!ok) encoded.clear();
  return encoded;
}

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              bool alpha, std::string& error) {
  // The whole image is encoded in memory first, so an encoder failure never touches the file at
  // `path`.
  const std::string encoded = EncodePng(pixels, width, height, alpha);
  if (encoded.empty()) {
    error = "the PNG encoder failed";
    return false;
  }
  return files::WriteFile(path, encoded, error);
}

}  // namespace render
