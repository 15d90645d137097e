// SPDX-License-Identifier: MIT
// The window's indexed frame: a frame whose text changed in one cell (drawn again), and a
// frame whose only change is one palette colour (the cells that show it marked).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/window/picture_layout.h"
#include "platform/vga.h"
#include "render/indexed_frame.h"
#include "render/scaler.h"
#include "tests/render/busy_screen.h"

namespace {

pc::VgaAdapter BusyScreen() {
  pc::VgaAdapter vga;
  vga.SetCursorShape(0x20, 0);  // hidden, so only writes change the picture
  render_fixture::FillBusyScreen(vga);
  return vga;
}

void BM_TextChanged(benchmark::State& state) {
  pc::VgaAdapter vga = BusyScreen();
  render::IndexedFrame frame;
  frame.Update(vga, 0);
  int n = 0;
  for (auto _ : state) {
    ++n;
    vga.SetCell(n % 2000, static_cast<std::uint8_t>(n), 0x1E);
    benchmark::DoNotOptimize(frame.Update(vga, 0));
  }
}
BENCHMARK(BM_TextChanged)->Unit(benchmark::kMicrosecond);

void BM_OneColourChanged(benchmark::State& state) {
  pc::VgaAdapter vga = BusyScreen();
  render::IndexedFrame frame;
  frame.Update(vga, 0);
  std::uint8_t level = 0;
  for (auto _ : state) {
    level = static_cast<std::uint8_t>((level + 1) & 63);
    vga.WritePort(0x3C8, 5);  // the DAC entry of colour 5
    for (std::uint8_t v : {level, std::uint8_t{0}, level}) vga.WritePort(0x3C9, v);
    benchmark::DoNotOptimize(frame.Update(vga, 0));
  }
}
BENCHMARK(BM_OneColourChanged)->Unit(benchmark::kMicrosecond);

// Painting the window's part that a pulse on the main menu changes (12 by 3 cells), and the
// whole picture, from colour numbers, at the default window size on a 1920x1080 screen.
void Paint(benchmark::State& state, const render::Rect& frameArea) {
  pc::VgaAdapter vga = BusyScreen();
  render::IndexedFrame frame;
  frame.Update(vga, 0);
  render::Scaler scaler;
  const window::Placement placement =
      window::PlacePicture(host::Scaling::SharpBilinear, {1376, 1032});
  scaler.Configure(render::kFrameWidth, placement.width, placement.height, placement.smooth);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(placement.width * placement.height));
  const render::Rect area = scaler.PictureArea(frameArea);
  for (auto _ : state) {
    scaler.Paint(frame.numbers(), frame.colours(), area, out.data(), placement.width);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["pixels"] = area.width() * area.height();
}
void BM_PaintPulseArea(benchmark::State& state) { Paint(state, {297, 16, 405, 64}); }
void BM_PaintWholePicture(benchmark::State& state) { Paint(state, {0, 0, 720, 400}); }
BENCHMARK(BM_PaintPulseArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWholePicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
