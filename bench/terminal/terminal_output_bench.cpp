// SPDX-License-Identifier: MIT
// What one frame costs on the terminal, in bytes sent and time to build them, for each output
// (text in 24-bit, 256 or 16 colours; sixel; kitty graphics) and the kinds of frame the
// magazine makes: the menus' pulse (one colour of a few cells changes), one cell changed (a
// key typed, a gauge step), a palette fade step (every colour changes, no character does), a
// new screen, and a frame where nothing shows a change.
// Argument: the output (see kOutputs).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/terminal/output_path.h"
#include "platform/machine.h"
#include "resources/resources.h"

namespace {

using terminal::ColourMode;
using terminal::OutputKind;

struct Output {
  const char* name;
  OutputKind kind;
  ColourMode colours;
  terminal::TerminalGeometry geometry;
};

// Graphics at 1x in xterm's 6x13 cells, and at 2x, 4x and 8x (the largest picture drawn) in
// 10x20 cells.
const Output kOutputs[] = {
    {"text 24-bit", OutputKind::Text, ColourMode::TrueColour, {{80, 25}, {}}},
    {"text 256", OutputKind::Text, ColourMode::Palette256, {{80, 25}, {}}},
    {"text 16", OutputKind::Text, ColourMode::Standard16, {{80, 25}, {}}},
    {"sixel 1x", OutputKind::Sixel, ColourMode::TrueColour, {{130, 40}, {6, 13}}},
    {"sixel 2x", OutputKind::Sixel, ColourMode::TrueColour, {{160, 45}, {10, 20}}},
    {"kitty 1x", OutputKind::Kitty, ColourMode::TrueColour, {{130, 40}, {6, 13}}},
    {"kitty 2x", OutputKind::Kitty, ColourMode::TrueColour, {{160, 45}, {10, 20}}},
    {"sixel 4x", OutputKind::Sixel, ColourMode::TrueColour, {{300, 85}, {10, 20}}},
    {"kitty 4x", OutputKind::Kitty, ColourMode::TrueColour, {{300, 85}, {10, 20}}},
    {"sixel 8x", OutputKind::Sixel, ColourMode::TrueColour, {{600, 165}, {10, 20}}},
    {"kitty 8x", OutputKind::Kitty, ColourMode::TrueColour, {{600, 165}, {10, 20}}},
};

void Show(pc::VgaAdapter& vga, const ScreenImage& image) {
  for (int cell = 0; cell < 2000; ++cell)
    vga.SetCell(cell, image[static_cast<std::size_t>(cell) * 2],
                image[static_cast<std::size_t>(cell) * 2 + 1]);
}

struct Terminal {
  explicit Terminal(benchmark::State& state) {
    const Output& o = kOutputs[state.range(0)];
    state.SetLabel(o.name);
    output = terminal::MakeOutputPath({o.kind, o.colours}, true);
    output->SetSynchronized(true);
    output->Layout(o.geometry);
  }
  pc::Machine machine;
  std::unique_ptr<terminal::OutputPath> output;
  std::string out;
  std::size_t bytes = 0;

  void Frame() {
    out.clear();
    output->Encode(machine.vga(), 0, true, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  void Report(benchmark::State& state) const {
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  }
};

// The menus' pulse: DAC entry 5 stepping through its levels, colour 5 on the highlighted
// title alone (the rest of the screen in other colours).
void Pulse(benchmark::State& state) {
  Terminal t(state);
  pc::VgaAdapter& vga = t.machine.vga();
  Show(vga, IntroScreen1);
  for (int cell = 0; cell < 2000; ++cell) {
    std::uint8_t attr = vga.CellAttr(cell);
    if ((attr & 15) == 5) attr = static_cast<std::uint8_t>((attr & 0xF0) | 7);
    if ((attr >> 4 & 7) == 5) attr &= 0x8F;
    vga.SetCell(cell, vga.CellChar(cell), attr);
  }
  for (int column = 34; column < 45; ++column) vga.SetCell(3 * 80 + column, 'E', 0x05);
  t.Frame();
  t.bytes = 0;
  int level = 10;
  for (auto _ : state) {
    level = level == 63 ? 10 : level + 1;
    vga.dac().entries[5] = {static_cast<std::uint8_t>(level), 0, static_cast<std::uint8_t>(level)};
    t.Frame();
  }
  t.Report(state);
}

void OneCellChange(benchmark::State& state) {
  Terminal t(state);
  Show(t.machine.vga(), IntroScreen1);
  t.Frame();
  t.bytes = 0;
  std::uint8_t ch = 'A';
  for (auto _ : state) {
    ch = ch == 'A' ? 'B' : 'A';
    t.machine.vga().SetCell(12 * 80 + 40, ch, 0x1E);
    t.Frame();
  }
  t.Report(state);
}

void PaletteFadeStep(benchmark::State& state) {
  Terminal t(state);
  Show(t.machine.vga(), IntroScreen1);
  t.Frame();
  t.bytes = 0;
  const auto defaults = pc::Dac::TextModeDefaults();
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 32;  // a fade of 32 steps, as the palette fades go
    for (int entry = 0; entry < 64; ++entry)
      for (int c = 0; c < 3; ++c)
        t.machine.vga().dac().entries[static_cast<std::size_t>(entry)]
                                     [static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            defaults[static_cast<std::size_t>(entry)][static_cast<std::size_t>(c)] * step / 31);
    t.Frame();
  }
  t.Report(state);
}

void FullScreenChange(benchmark::State& state) {
  Terminal t(state);
  bool first = true;
  for (auto _ : state) {
    Show(t.machine.vga(), first ? IntroScreen1 : IntroScreen2);
    first = !first;
    t.Frame();
  }
  t.Report(state);
}

// The worst case: every cell in colours different from its neighbour's.
void FullScreenEveryCellRecoloured(benchmark::State& state) {
  Terminal t(state);
  int shift = 0;
  for (auto _ : state) {
    ++shift;
    for (int cell = 0; cell < 2000; ++cell)
      t.machine.vga().SetCell(cell, static_cast<std::uint8_t>('A' + (cell + shift) % 26),
                              static_cast<std::uint8_t>((cell * 37 + shift) % 128));
    t.Frame();
  }
  t.Report(state);
}

// The adapter was written to, but the picture is the same (a cell rewritten as it was).
void NothingShowsAChange(benchmark::State& state) {
  Terminal t(state);
  Show(t.machine.vga(), IntroScreen1);
  t.Frame();
  t.bytes = 0;
  for (auto _ : state) {
    t.machine.vga().SetCell(0, t.machine.vga().CellChar(0), t.machine.vga().CellAttr(0));
    t.Frame();
  }
  t.Report(state);
}

void EveryOutput(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(std::size(kOutputs)); ++i) b->Arg(i);
}

BENCHMARK(Pulse)->Apply(EveryOutput);
BENCHMARK(OneCellChange)->Apply(EveryOutput);
BENCHMARK(PaletteFadeStep)->Apply(EveryOutput);
BENCHMARK(FullScreenChange)->Apply(EveryOutput);
BENCHMARK(FullScreenEveryCellRecoloured)->Apply(EveryOutput);
BENCHMARK(NothingShowsAChange)->Apply(EveryOutput);

}  // namespace

BENCHMARK_MAIN();
