// SPDX-License-Identifier: MIT
#include "render/scaler.h"

#include <algorithm>
#include <cstring>

#include "render/frame_renderer.h"

namespace render {

namespace {

// The taps of one axis: `source` frame pixels onto `target` window pixels.
void MakeTaps(int source, int target, bool smooth, auto& taps) {
  taps.assign(static_cast<std::size_t>(std::max(target, 0)), {});
  for (int i = 0; i < target; ++i) {
    auto& tap = taps[static_cast<std::size_t>(i)];
    // The window pixel covers frame positions [start, end), in units of target.
    const long start = static_cast<long>(i) * source, end = start + source;
    const long a = start / target, b = (end - 1) / target;
    tap.a = static_cast<std::uint16_t>(a);
    tap.b = tap.a;
    if (!smooth || a == b) continue;
    // Shrunk pictures cover several frame pixels: the first and the last stand for them.
    const long weight = ((end - b * target) * 256 + source / 2) / source;
    if (weight <= 0) continue;
    if (weight >= 256) {
      tap.a = tap.b = static_cast<std::uint16_t>(b);
      continue;
    }
    tap.b = static_cast<std::uint16_t>(b);
    tap.weight = static_cast<std::uint16_t>(weight);
  }
}

}  // namespace

void Scaler::Configure(int sourceWidth, int width, int height, bool smooth) {
  sourceWidth_ = sourceWidth;
  MakeTaps(sourceWidth, width, smooth, columns_);
  MakeTaps(kFrameHeight, height, smooth, rows_);
  for (auto& line : line_) line.assign(columns_.size(), 0);
  lineRow_[0] = lineRow_[1] = -1;
}

namespace {

// The output pixels [first, last) of an axis whose taps reach frame pixels [low, high). Taps
// go forward along the axis, and b is never before a.
void Span(const auto& taps, int low, int high, int& first, int& last) {
  const auto begin = taps.begin(), end = taps.end();
  first = static_cast<int>(
      std::partition_point(begin, end, [&](const auto& t) { return t.b < low; }) - begin);
  last = static_cast<int>(
      std::partition_point(begin, end, [&](const auto& t) { return t.a < high; }) - begin);
}

// A frame row's pixel colours, by column.
struct RgbSource {
  const std::uint32_t* frame;
  int stride;
  const std::uint32_t* Row(int row) const {
    return frame + static_cast<std::ptrdiff_t>(row) * stride;
  }
  static std::uint32_t At(const std::uint32_t* row, int x) { return row[x]; }
};

// The same from colour numbers, looked up as they are sampled.
struct NumberSource {
  const std::uint8_t* numbers;
  const TextColours& colours;
  int stride;
  const std::uint8_t* Row(int row) const {
    return numbers + static_cast<std::ptrdiff_t>(row) * stride;
  }
  std::uint32_t At(const std::uint8_t* row, int x) const { return colours[row[x] & 15u]; }
};

}  // namespace

Rect Scaler::PictureArea(const Rect& frameArea) const {
  Rect out;
  Span(columns_, frameArea.left, frameArea.right, out.left, out.right);
  Span(rows_, frameArea.top, frameArea.bottom, out.top, out.bottom);
  if (out.empty()) return {};
  return out;
}

template <typename Source>
const std::uint32_t* Scaler::ScaledLine(const Source& source, int row, int left, int right) {
  for (int k = 0; k < 2; ++k)
    if (lineRow_[k] == row) return line_[k].data();
  // Replace the line not used last: rows are painted top to bottom.
  const int k = lineRow_[0] < lineRow_[1] ? 0 : 1;
  lineRow_[k] = row;
  std::uint32_t* out = line_[k].data();
  const auto* in = source.Row(row);
  for (int x = left; x < right; ++x) {
    const Tap& t = columns_[static_cast<std::size_t>(x)];
    const std::uint32_t a = source.At(in, t.a);
    if (t.weight == 0) {
      out[x] = a;
      continue;
    }
    const std::uint32_t b = source.At(in, t.b);
    out[x] = a == b ? a : Blend(a, b, t.weight);
  }
  return out;
}

template <typename Source>
void Scaler::PaintFrom(const Source& source, const Rect& area, std::uint32_t* out, int pitch,
                       int originLeft, int originTop) {
  lineRow_[0] = lineRow_[1] = -1;  // the frame may have changed since the last paint
  const int left = std::max(area.left, 0), right = std::min(area.right, width());
  const int top = std::max(area.top, 0), bottom = std::min(area.bottom, height());
  if (left >= right) return;
  const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
  for (int i = top; i < bottom; ++i) {
    const Tap& t = rows_[static_cast<std::size_t>(i)];
    // The output row, from the picture's column `left`.
    std::uint32_t* target =
        out + static_cast<std::ptrdiff_t>(i - originTop) * pitch + (left - originLeft);
    const std::uint32_t* a = ScaledLine(source, t.a, left, right) + left;
    if (t.weight == 0) {
      std::memcpy(target, a, bytes);
      continue;
    }
    const std::uint32_t* b = ScaledLine(source, t.b, left, right) + left;
    for (int x = 0; x < right - left; ++x)
      target[x] = a[x] == b[x] ? a[x] : Blend(a[x], b[x], t.weight);
  }
}

void Scaler::Paint(const std::uint32_t* frame, const Rect& area, std::uint32_t* out, int pitch) {
  PaintFrom(RgbSource{frame, sourceWidth_}, area, out, pitch, 0, 0);
}

void Scaler::Paint(const std::uint8_t* numbers, const TextColours& colours, const Rect& area,
                   std::uint32_t* out, int pitch) {
  PaintFrom(NumberSource{numbers, colours, sourceWidth_}, area, out, pitch, 0, 0);
}

void Scaler::PaintArea(const std::uint8_t* numbers, const TextColours& colours, const Rect& area,
                       std::uint32_t* out, int pitch) {
  PaintFrom(NumberSource{numbers, colours, sourceWidth_}, area, out, pitch, area.left, area.top);
}

}  // namespace render
