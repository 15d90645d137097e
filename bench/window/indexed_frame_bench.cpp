// The window's indexed frame: a frame whose text changed in one cell (drawn again), and a
// frame whose only change is one palette colour (the cells that show it marked).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "host/window/indexed_frame.h"
#include "platform/vga.h"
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
  window::IndexedFrame frame;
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
  window::IndexedFrame frame;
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

}  // namespace

BENCHMARK_MAIN();
