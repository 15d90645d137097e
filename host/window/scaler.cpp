#include "host/window/scaler.h"

#include <algorithm>
#include <cstring>

#include "render/frame_renderer.h"

namespace window {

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

void Scaler::Configure(const Placement& placement) {
  MakeTaps(render::kFrameWidth, placement.width, placement.smooth, columns_);
  MakeTaps(render::kFrameHeight, placement.height, placement.smooth, rows_);
  for (auto& line : line_) line.assign(columns_.size(), 0);
  lineRow_[0] = lineRow_[1] = -1;
}

RowSpan Scaler::PictureRows(RowSpan frameRows) const {
  RowSpan out{height(), 0};
  for (int i = 0; i < height(); ++i) {
    const Tap& t = rows_[static_cast<std::size_t>(i)];
    const int low = std::min(t.a, t.b), high = std::max(t.a, t.b);
    if (high >= frameRows.first && low < frameRows.last) {
      out.first = std::min(out.first, i);
      out.last = i + 1;
    }
  }
  return out;
}

const std::uint32_t* Scaler::ScaledLine(const std::uint32_t* frame, int row) {
  for (int k = 0; k < 2; ++k)
    if (lineRow_[k] == row) return line_[k].data();
  // Replace the line not used last: rows are painted top to bottom.
  const int k = lineRow_[0] < lineRow_[1] ? 0 : 1;
  lineRow_[k] = row;
  std::uint32_t* out = line_[k].data();
  const std::uint32_t* in = frame + static_cast<std::ptrdiff_t>(row) * render::kFrameWidth;
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Tap& t = columns_[x];
    out[x] = t.weight == 0 ? in[t.a] : Blend(in[t.a], in[t.b], t.weight);
  }
  return out;
}

void Scaler::Paint(const std::uint32_t* frame, int first, int last, std::uint32_t* out, int pitch) {
  lineRow_[0] = lineRow_[1] = -1;  // the frame may have changed since the last paint
  first = std::max(first, 0);
  last = std::min(last, height());
  const std::size_t bytes = columns_.size() * sizeof(std::uint32_t);
  for (int i = first; i < last; ++i) {
    const Tap& t = rows_[static_cast<std::size_t>(i)];
    std::uint32_t* target = out + static_cast<std::ptrdiff_t>(i) * pitch;
    const std::uint32_t* a = ScaledLine(frame, t.a);
    if (t.weight == 0) {
      std::memcpy(target, a, bytes);
      continue;
    }
    const std::uint32_t* b = ScaledLine(frame, t.b);
    for (std::size_t x = 0; x < columns_.size(); ++x) target[x] = Blend(a[x], b[x], t.weight);
  }
}

}  // namespace window
