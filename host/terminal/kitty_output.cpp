// SPDX-License-Identifier: MIT
#include "host/terminal/kitty_output.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "render/colour_numbers.h"

namespace terminal {

namespace {

// Sends the adapter's picture as a grid of compressed images, one for each tile. Layout sets the
// picture's place and the tile size in cells, and must come before Encode, which divides by that
// size. Encode renders the frame into picture_, asks it about each tile, lets AppendTile write the
// changed ones and then marks the frame as sent, so that the next is compared with it. A tile's id
// follows from its place in the grid, so a new image takes over from the old one there.
constexpr std::size_t kChunk = 4096;  // the protocol's most base64 bytes in one command

void AppendNumber(std::string& out, std::uint64_t n) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

void AppendBase64(const std::uint8_t* data, std::size_t size, std::string& out) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < size; i += 3) {
    // Bytes missing at the end count as zero and their digits become '=': the single byte 0x4D
    // gives "TQ==".
    const std::uint32_t a = data[i], b = i + 1 < size ? data[i + 1] : 0,
                        c = i + 2 < size ? data[i + 2] : 0;
    const std::uint32_t triple = a << 16 | b << 8 | c;
    out += kDigits[triple >> 18];
    out += kDigits[(triple >> 12) & 63];
    out += i + 1 < size ? kDigits[(triple >> 6) & 63] : '=';
    out += i + 2 < size ? kDigits[triple & 63] : '=';
  }
}

}  // namespace

void KittyOutput::Layout(const TerminalGeometry& geometry) {
  picture_.Layout(LayOutPicture(geometry, false));
  const PixelLayout& layout = picture_.layout();
  // 8x2 screen cells (72x32 frame pixels) at the picture's scale, in whole terminal cells.
  const double scale = static_cast<double>(layout.width) / render::kFrameWidth;
  // At scale 1 with 10x20 cells, 7.2 rounds to 7 columns and 1.6 to 2 rows. Large cells can round
  // to 0, hence the minimum of 1.
  tileColumns_ = std::max(1, static_cast<int>(std::lround(72 * scale / layout.cell.width)));
  tileRows_ = std::max(1, static_cast<int>(std::lround(32 * scale / layout.cell.height)));
}

int KittyOutput::EndRow() const {
  const PixelLayout& layout = picture_.layout();
  if (layout.cell.height <= 0) return 0;
  // Rounds up, so a row the picture covers only in part still counts as drawn on.
  return layout.row + (layout.height + layout.cell.height - 1) / layout.cell.height;
}

void KittyOutput::Erase(std::string& out) {
  // The capital A frees the image data along with the placements; q=2 keeps the terminal from
  // answering.
  out += "\x1b_Ga=d,d=A,q=2\x1b\\";
  picture_.Forget();
}

void KittyOutput::Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool, std::string& out) {
  if (!picture_.Render(vga, frame)) return;
  const PixelLayout& layout = picture_.layout();
  const int tileWidth = tileColumns_ * layout.cell.width;
  const int tileHeight = tileRows_ * layout.cell.height;
  // Rounds up to take in a narrower last tile: 720 pixels in tiles of 70 make 11, the last 20
  // pixels wide.
  const int across = (layout.width + tileWidth - 1) / tileWidth;
  const int down = (layout.height + tileHeight - 1) / tileHeight;
  if (synchronized_) out += "\x1b[?2026h";
  for (int ty = 0; ty < down; ++ty)
    for (int tx = 0; tx < across; ++tx) {
      const int left = tx * tileWidth, top = ty * tileHeight;
      const int right = std::min(left + tileWidth, layout.width);
      const int bottom = std::min(top + tileHeight, layout.height);
      if (!picture_.Changed(left, top, right, bottom)) continue;
      AppendTile(kFirstImage + static_cast<std::uint32_t>(ty * across + tx), left, top, right,
                 bottom, out);
    }
  if (synchronized_) out += "\x1b[?2026l";
  picture_.Sent();
}

void KittyOutput::AppendTile(std::uint32_t id, int left, int top, int right, int bottom,
                             std::string& out) {
  const PixelLayout& layout = picture_.layout();
  const int width = right - left, height = bottom - top;
  rgb_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::uint8_t* p = rgb_.data();
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const std::uint32_t rgb = picture_.colours()[picture_.Number(x, y)];
      *p++ = static_cast<std::uint8_t>(rgb >> 16);
      *p++ = static_cast<std::uint8_t>(rgb >> 8);
      *p++ = static_cast<std::uint8_t>(rgb);
    }
  // Goes in as the room available, enough for the worst case, and comes back as the bytes written.
  // packed_ keeps the larger size, so only packedSize tells where the data ends.
  uLongf packedSize = compressBound(static_cast<uLong>(rgb_.size()));
  packed_.resize(packedSize);
  compress2(packed_.data(), &packedSize, rgb_.data(), static_cast<uLong>(rgb_.size()),
            Z_BEST_SPEED);
  std::string data;
  AppendBase64(packed_.data(), packedSize, data);

  out += "\x1b[";
  // Cursor positions count from 1. Tiles start on cell boundaries, so the division is exact.
  AppendNumber(out, static_cast<std::uint64_t>(layout.row + top / layout.cell.height + 1));
  out += ';';
  AppendNumber(out, static_cast<std::uint64_t>(layout.column + left / layout.cell.width + 1));
  out += 'H';
  // Transmit and place, replacing the tile's image; the cursor stays; no answer.
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,s=";
      AppendNumber(out, static_cast<std::uint64_t>(width));
      out += ",v=";
      AppendNumber(out, static_cast<std::uint64_t>(height));
      out += ",i=";
      AppendNumber(out, id);
      out += ",p=1,C=1,q=2,";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kChunk);
    out += "\x1b\\";
  }
}

}  // namespace terminal
