// SPDX-License-Identifier: MIT
// The headless script's `record` and `stop`: the GIF, decoded with giflib, is the renderer's
// picture looked at every 20 ms of the recording, each change a frame, each frame's delay
// the time until the next change; the intro wipe takes its real time in it.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "host/headless/headless_host.h"
#include "host/program_runner.h"
#include "platform/runtime.h"
#include "platform/vga.h"
#include "render/frame_renderer.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint32_t>;

constexpr std::int64_t kLook = 20'000;  // us

// The headless host, and beside it the renderer's picture at every 20 ms from the moment
// the script's dump "start" is written (just before its `record`).
class SamplingHost final : public host::HostFrontend {
 public:
  SamplingHost(headless::ParsedScript script, host::MagazineRun& run)
      : inner_(std::move(script), "script", run.machine(), run.state()) {
    inner_.KeepDumpsInMemory();
  }
  void Turn(pc::Machine& machine, pc::PollKind kind) override {
    Sample(machine);
    try {
      inner_.Turn(machine, kind);
    } catch (const pc::HostStop&) {
      NoteMoments(machine);  // the script ended with its `stop`
      throw;
    }
    NoteMoments(machine);
  }
  std::int64_t NextDeadline() const override {
    const std::int64_t inner = inner_.NextDeadline();
    if (next_ < 0) return inner;
    return inner == 0 ? next_ : std::min(inner, next_);
  }
  void Finish(host::Outcome& outcome) override { inner_.Finish(outcome); }
  const std::vector<Pixels>& samples() const { return samples_; }
  // From `record` to `stop`, rounded to hundredths of a second, in ms.
  int LastingMs() const { return static_cast<int>((stop_ - start_ + 5000) / 10000 * 10); }

 private:
  headless::HeadlessHost inner_;
  std::int64_t start_ = -1;
  std::int64_t stop_ = -1;
  std::int64_t next_ = -1;
  std::vector<Pixels> samples_;

  void NoteMoments(const pc::Machine& machine) {
    if (next_ < 0 && inner_.keptDumps().contains("start")) {
      start_ = next_ = machine.Now();
      Sample(machine);
    }
    if (stop_ < 0 && inner_.keptDumps().contains("stop")) stop_ = machine.Now();
  }

  void Sample(const pc::Machine& machine) {
    for (; next_ >= 0 && next_ <= machine.Now(); next_ += kLook) {
      Pixels pixels(render::kFramePixels);
      render::RenderFrame(machine.vga(), next_, pixels.data());
      samples_.push_back(std::move(pixels));
    }
  }
};

struct GifFrame {
  Pixels pixels;  // the whole picture once the frame is drawn
  int delay = 0;  // hundredths of a second
};

// Decodes every frame, drawing each over the one before as the file asks.
std::vector<GifFrame> DecodeGif(const fs::path& path, std::set<std::uint32_t>& colours) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot read " << path;
    return {};
  }
  EXPECT_EQ(gif->SWidth, 720);
  EXPECT_EQ(gif->SHeight, 400);
  std::vector<GifFrame> frames;
  Pixels canvas(render::kFramePixels, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType& c = map->Colors[image.RasterBits[y * d.Width + x]];
        const std::uint32_t rgb = static_cast<std::uint32_t>(c.Red) << 16 |
                                  static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
        canvas[static_cast<std::size_t>((d.Top + y) * 720 + d.Left + x)] = rgb;
        colours.insert(rgb);
      }
    frames.push_back({canvas, control.DelayTime});
  }
  DGifCloseFile(gif, &error);
  return frames;
}

struct Recorded {
  std::vector<GifFrame> frames;
  std::vector<Pixels> samples;
  std::set<std::uint32_t> colours;
  int lastingMs = 0;
};

// Runs `before`, then "dump start", "record", `during`, "dump stop" and "stop".
Recorded Record(const std::string& before, const std::string& during) {
  const fs::path gif = e2e::ScratchDirectory() / "recorded.gif";
  headless::ParsedScript script = headless::ParseScript(
      before + "dump start\nrecord " + gif.string() + "\n" + during + "dump stop\nstop\n");
  EXPECT_EQ(script.error, "");
  pc::MachineSettings settings;
  settings.dataDirectory = KORVAN_DATA_DIR;
  host::MagazineRun run(settings);
  SamplingHost frontend(std::move(script), run);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run.Run(frontend).exitCode, 125) << "the script ends while the magazine runs";
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  Recorded recorded;
  recorded.frames = DecodeGif(gif, recorded.colours);
  recorded.samples = frontend.samples();
  recorded.lastingMs = frontend.LastingMs();
  return recorded;
}

// The GIF is the looks run-length coded: a frame for each change, lasting until the next.
// Returns the frames' start times in ms.
std::vector<int> ExpectFramesAreTheLooks(const Recorded& r) {
  std::vector<int> starts;
  std::size_t look = 0;
  int total = 0;
  for (std::size_t i = 0; i < r.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const GifFrame& frame = r.frames[i];
    starts.push_back(total);
    EXPECT_EQ(total % 20, 0);
    look = static_cast<std::size_t>(total / 20);
    if (look >= r.samples.size()) {
      ADD_FAILURE() << "a frame after the last look";
      return starts;
    }
    EXPECT_TRUE(frame.pixels == r.samples[look]) << "at " << total << " ms";
    if (i + 1 < r.frames.size()) {
      EXPECT_GE(frame.delay, 2);
      EXPECT_EQ(frame.delay % 2, 0);
      // Every look until the next frame shows the same picture, the next one another.
      for (std::size_t k = look; k < look + static_cast<std::size_t>(frame.delay / 2); ++k)
        EXPECT_TRUE(r.samples[k] == r.samples[look]) << "look at " << k * 20 << " ms";
      EXPECT_FALSE(r.frames[i + 1].pixels == frame.pixels);
    }
    total += frame.delay * 10;
  }
  // The delays add up to the recording's length; a last frame starting less than 20 ms
  // before the stop still shows for 2/100 s.
  EXPECT_EQ(total, std::max(r.lastingMs, starts.back() + 20));
  for (std::size_t k = look; k < r.samples.size(); ++k)
    EXPECT_TRUE(r.samples[k] == r.frames.back().pixels) << "after the last frame, look " << k;
  return starts;
}

TEST(Recording, IntroWipeAtItsRealDuration) {
  // Intro 1 stands complete; Space slides it out: 80 steps, one per display frame.
  const Recorded r = Record("key Enter\nidle\n", "key Space\nwait 1800\n");
  ASSERT_GT(r.frames.size(), 50u);
  EXPECT_EQ(r.lastingMs, 1800);
  const std::vector<int> starts = ExpectFramesAreTheLooks(r);
  // From the first look to the first showing the wipe done, against 80 frames at 70 Hz.
  const double nominalMs = 80.0 * pc::VideoTiming::kDotsPerFrame * 1000.0 /
                           static_cast<double>(pc::VideoTiming::kDotsPerSecond);
  const int measuredMs = starts.back();
  std::printf("intro wipe: %zu frames, done after %d ms in the GIF, nominal %.1f ms\n",
              r.frames.size(), measuredMs, nominalMs);
  EXPECT_GE(measuredMs, nominalMs - 20.0);
  EXPECT_LE(measuredMs, nominalMs + 20.0);
  EXPECT_LE(r.colours.size(), 16u);
}

TEST(Recording, FadesChangeThePaletteFrameByFrame) {
  // Intro 2 slides out, the palette fades to black, the main menu fades in and its labels
  // ramp up through DAC entry 5.
  const Recorded r =
      Record("key Enter\nidle\nkey Space\nidle\n", "key Space\nwait 300\nidle\nwait 100\n");
  ASSERT_GT(r.frames.size(), 40u);
  ExpectFramesAreTheLooks(r);
  EXPECT_GT(r.colours.size(), 16u) << "the fades' colours in between";
}

}  // namespace
