// What one frame costs on the terminal, in bytes sent and time to build them, for the three
// kinds of frame the magazine makes: one cell changed (a key typed, a gauge step), a palette
// fade step (every colour changes, no character does), and a new screen.
// Arguments: 0 = 24-bit colour, 1 = 256 colours.
#include <benchmark/benchmark.h>

#include <string>

#include "host/terminal/picture.h"
#include "host/terminal/screen_encoder.h"
#include "platform/machine.h"
#include "resources/resources.h"

namespace {

using terminal::ColourMode;

void Show(pc::VgaAdapter& vga, const ScreenImage& image) {
  for (int cell = 0; cell < terminal::kCells; ++cell)
    vga.SetCell(cell, image[static_cast<std::size_t>(cell) * 2],
                image[static_cast<std::size_t>(cell) * 2 + 1]);
}

struct Terminal {
  explicit Terminal(const benchmark::State& state)
      : encoder(state.range(0) == 0 ? ColourMode::TrueColour : ColourMode::Palette256) {
    encoder.SetSynchronized(true);
  }
  pc::Machine machine;
  terminal::GlyphChooser glyphs;
  terminal::Picture picture;
  terminal::ScreenEncoder encoder;
  std::string out;
  std::size_t bytes = 0;

  void Frame() {
    glyphs.Update(machine.vga());
    terminal::BuildPicture(machine.vga(), glyphs, 0, picture);
    out.clear();
    encoder.Encode(picture, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  void Report(benchmark::State& state) const {
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  }
};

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
    for (int cell = 0; cell < terminal::kCells; ++cell)
      t.machine.vga().SetCell(cell, static_cast<std::uint8_t>('A' + (cell + shift) % 26),
                              static_cast<std::uint8_t>((cell * 37 + shift) % 128));
    t.Frame();
  }
  t.Report(state);
}

BENCHMARK(OneCellChange)->Arg(0)->Arg(1);
BENCHMARK(PaletteFadeStep)->Arg(0)->Arg(1);
BENCHMARK(FullScreenChange)->Arg(0)->Arg(1);
BENCHMARK(FullScreenEveryCellRecoloured)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
