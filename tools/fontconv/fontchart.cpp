// SPDX-License-Identifier: MIT
// fontchart: draws a font as a PNG chart for looking at the glyphs.
//
//   fontchart FONT.bdf CHART.png [SCALE]
//
// The chart is a 16x16 grid of the 256 codes (code 16*row + column) in 9-pixel cells as the
// text screen shows them (column 9 repeats column 8 for codes 192-223), followed by a few
// lines of sample text. SCALE (default 2) enlarges every pixel.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/standard_streams.h"
#include "tools/fontc/bdf.h"

namespace {

// Draws all 256 glyphs of a BDF font and some sample lines into an RGB canvas in memory, then
// saves it enlarged as a PNG. Run reads the font, sizes the canvas from the grid and the samples,
// paints the grid lines and lets DrawGlyph add the glyphs on top. WritePng scales while it
// encodes, so all coordinates before it are in unscaled pixels. The PNG is collected in a string
// and reaches the disk only once it is complete.
constexpr int kCellWidth = 9;
// Thickness of the grid lines, and also the margin around the sample text.
constexpr int kGap = 2;

// Pixels lie row by row from the top, three bytes each, and start black. Set does not check its
// coordinates; callers must stay within width and height.
struct Canvas {
  int width;
  int height;
  std::vector<std::uint8_t> rgb;
  Canvas(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 0) {}
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto at = static_cast<std::size_t>((y * width + x) * 3);
    rgb[at] = r;
    rgb[at + 1] = g;
    rgb[at + 2] = b;
  }
};

void DrawGlyph(Canvas& canvas, const bdf::Font& font, int code, int left, int top) {
  const bdf::Glyph& glyph = font.glyphs[static_cast<std::size_t>(code)];
  for (int row = 0; row < bdf::kHeight; ++row) {
    const unsigned bits = glyph[static_cast<std::size_t>(row)];
    for (int column = 0; column < kCellWidth; ++column) {
      bool on = false;
      if (column < 8) {
        on = (bits >> (7 - column)) & 1u;
      } else {
        // The ninth column repeats bit 0, the eighth pixel, so that horizontal box lines such as
        // 0xC4 join up with the next cell; for other codes it stays dark.
        on = code >= 192 && code <= 223 && (bits & 1u);
      }
      // Only lit pixels are set, so whatever is already on the canvas shows through the rest.
      if (on) canvas.Set(left + column, top + row, 0xC0, 0xC0, 0xC0);
    }
  }
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer is the `encoded` string that WritePng gives to png_set_write_fn.
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}
// A string needs no flushing, but libpng puts its own stdio flush in place of a null one, and that
// would treat the string as a FILE.
void NoFlush(png_structp) {}

void WritePng(const std::string& path, const Canvas& canvas, int scale) {
  std::string encoded;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &encoded, AppendBytes, NoFlush);
  const auto w = static_cast<png_uint_32>(canvas.width * scale);
  const auto h = static_cast<png_uint_32>(canvas.height * scale);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> line(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < canvas.height * scale; ++y) {
    // Integer division repeats each pixel `scale` times both ways: at scale 2, output columns 6
    // and 7 both come from canvas column 3.
    for (int x = 0; x < canvas.width * scale; ++x)
      for (int c = 0; c < 3; ++c)
        line[static_cast<std::size_t>(x * 3 + c)] =
            canvas.rgb[static_cast<std::size_t>(((y / scale) * canvas.width + x / scale) * 3 + c)];
    png_write_row(png, line.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::string why; !files::WriteFile(path, encoded, why))
    throw bdf::Error(Printable(path) + ": cannot write: " + why);
}

}  // namespace

int Run(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: fontchart FONT.bdf CHART.png [SCALE]\n");
    return 2;
  }
  try {
    const bdf::Font font = bdf::Read(argv[1]);
    // stoi throws on text that does not start with a number, which the handler below reports with
    // status 1.
    const int scale = argc == 4 ? std::stoi(argv[3]) : 2;
    // The bytes are code page 437 codes and pick glyphs directly; no UTF-8 decoding takes place.
    const std::vector<std::string> samples = {
        "The quick brown fox jumps over the lazy dog. 0123456789",
        "THE FIVE BOXING WIZARDS JUMP QUICKLY! (a+b)*[c-d]/{e}=f",
        "KoRVaN Issue ][ -- \"Hollow\" 'Circuit' @#$%^&_~`|\\<>?;:,",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one sample line, written on two
        "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94"
        "\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8",
        "\xC9\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB\xDC\xDF\xDD\xDE "
        "\xC8\xCD\xCD\xCA\xCD\xCD\xBC \xC0\xC4\xC1\xC4\xD9 Box art stays whole.",
    };
    // 16 * 11 + 2 = 178 pixels; the extra gap closes the grid on its far side. The height comes to
    // 16 * 18 + 2 = 290.
    const int gridWidth = 16 * (kCellWidth + kGap) + kGap;
    const int gridHeight = 16 * (bdf::kHeight + kGap) + kGap;
    // Room for 58 characters. A longer sample would run past the right edge, so raise this number
    // along with it.
    const int sampleWidth = 58 * kCellWidth + 2 * kGap;
    const int width = std::max(gridWidth, sampleWidth);
    const int height = gridHeight + 8 + static_cast<int>(samples.size()) * bdf::kHeight + kGap;
    Canvas canvas(width, height);
    for (int y = 0; y < gridHeight; ++y)
      for (int x = 0; x < gridWidth; ++x)
        if (x % (kCellWidth + kGap) < kGap || y % (bdf::kHeight + kGap) < kGap)
          canvas.Set(x, y, 0x30, 0x30, 0x60);
    // Code 196 is in column 4, row 12, so its glyph starts at x = 2 + 4 * 11 = 46 and y = 2 + 12 *
    // 18 = 218, just inside the grid lines.
    for (int code = 0; code < bdf::kCodes; ++code)
      DrawGlyph(canvas, font, code, kGap + (code % 16) * (kCellWidth + kGap),
                kGap + (code / 16) * (bdf::kHeight + kGap));
    // The cast to unsigned char in this loop matters: where char is signed, codes from 0x80 would
    // become negative glyph indexes.
    for (std::size_t i = 0; i < samples.size(); ++i)
      for (std::size_t k = 0; k < samples[i].size(); ++k)
        DrawGlyph(canvas, font, static_cast<unsigned char>(samples[i][k]),
                  kGap + static_cast<int>(k) * kCellWidth,
                  gridHeight + 8 + static_cast<int>(i) * bdf::kHeight);
    WritePng(argv[2], canvas, scale);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontchart: error: %s\n", e.what());
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  // Run is separate from main so that each of its return paths passes through this call.
  return files::FinishStandardStreams(Run(argc, argv), "fontchart");
}
