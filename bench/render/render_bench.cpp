// SPDX-License-Identifier: MIT
// The renderer's cost: a full 720x400 frame, each of its two passes alone, and a frame whose
// picture has not changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/vga.h"
#include "render/frame_renderer.h"
#include "tests/render/busy_screen.h"

namespace {

// Each benchmark draws from the same kind of filled adapter, built before its timed loop so that
// the filling is not measured. The full frame and the colour-number pass advance the time on every
// turn, while the colouring pass and the unchanged frame work from a fixed input prepared in
// advance. Output buffers are also allocated once, outside the loops.
pc::VgaAdapter BusyScreen() {
  pc::VgaAdapter vga;
  render_fixture::FillBusyScreen(vga);
  return vga;
}

void BM_FullFrame(benchmark::State& state) {
  const pc::VgaAdapter vga = BusyScreen();
  std::vector<std::uint32_t> pixels(720 * 400);
  std::int64_t t = 0;
  for (auto _ : state) {
    render::RenderFrame(vga, t += 14268, pixels.data());
    // Marks the result as used, so the optimizer cannot discard the drawing as dead work.
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

void BM_ColourNumbers(benchmark::State& state) {
  const pc::VgaAdapter vga = BusyScreen();
  std::vector<std::uint8_t> numbers(render::kFramePixels);
  std::int64_t t = 0;
  for (auto _ : state) {
    render::DrawColourNumbers(vga, t += 14268, numbers.data());
    benchmark::DoNotOptimize(numbers.data());
  }
}
BENCHMARK(BM_ColourNumbers)->Unit(benchmark::kMicrosecond);

void BM_ColourPixels(benchmark::State& state) {
  const pc::VgaAdapter vga = BusyScreen();
  std::vector<std::uint8_t> numbers(render::kFramePixels);
  // Drawn once, before the loop, so that only the colouring of these numbers is timed.
  render::DrawColourNumbers(vga, 0, numbers.data());
  const render::TextColours colours = render::CurrentTextColours(vga);
  std::vector<std::uint32_t> pixels(render::kFramePixels);
  for (auto _ : state) {
    render::ColourPixels(colours, numbers.data(), numbers.size(), pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_ColourPixels)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state) {
  const pc::VgaAdapter vga = BusyScreen();
  std::vector<std::uint32_t> pixels(720 * 400);
  render::FrameRenderer renderer;
  // This first call gives the renderer a picture to compare with; without it, the first timed turn
  // would include a full drawing.
  renderer.Render(vga, 0, pixels.data());
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(vga, 1000, pixels.data()));
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
