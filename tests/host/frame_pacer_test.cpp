// SPDX-License-Identifier: MIT
// The pacer between the magazine's own effects and an output of the test's own, under the real
// clock's rules over a wall clock of the test's: the wall moves only when the pacer sleeps (so
// the program runs as fast as it can be, the case that runs furthest ahead) or by a cost given
// to each poll point; keys come at given wall times; the output records every picture it is
// given, with the wall time.
#include "host/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "effects/curtain.h"
#include "effects/intro_wipe.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/runtime.h"
#include "platform/video.h"
#include "resources/resources.h"
#include "screens/accent.h"

namespace {

using pc::VideoTiming;
constexpr std::int64_t kFrame = 14'268;  // one emulated frame, near enough
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kWipeStart = 100'000;  // program time at which the intro test's wipe begins

// The real clock's rules over a wall clock that moves only when it is slept on.
class TestClock final : public pc::RealClock {
 public:
  std::int64_t Wall() const override { return wall; }
  void SleepWall(std::int64_t until) const override { wall = std::max(wall, until); }
  mutable std::int64_t wall = 0;
};

// A picture as a number: the text screen (characters and attributes) and the colours.
std::uint64_t PictureOf(const ScreenImage& screen, const pc::Dac& dac) {
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  for (const std::uint8_t byte : screen) mix(byte);
  for (int entry = 0; entry < 64; ++entry)
    for (const std::uint8_t c : dac.entries[static_cast<std::size_t>(entry)]) mix(c);
  return h;
}

ScreenImage ScreenOf(const pc::VgaAdapter& vga) {
  ScreenImage screen;
  for (int cell = 0; cell < 2000; ++cell) {
    screen[static_cast<std::size_t>(cell) * 2] = vga.CellChar(cell);
    screen[static_cast<std::size_t>(cell) * 2 + 1] = vga.CellAttr(cell);
  }
  return screen;
}

std::uint64_t PictureOf(const pc::VgaAdapter& vga) { return PictureOf(ScreenOf(vga), vga.dac()); }

struct KeyEvent {
  std::int64_t at;  // wall time
  bool down = true;
  keys::PhysicalKey key = keys::PhysicalKey::Down;
  pc::KeyStroke stroke{0, pc::kScanDown, false};
};

struct Shown {
  std::int64_t wall, time;
  std::uint64_t picture;
  std::int64_t drawn;                // the program time it was drawn at
  std::array<std::uint8_t, 8> head;  // the characters of the first cells
};

// The machine's front-end: the pacer, over input and an output that the test sets up and
// reads back.
class TestFrontend final : public pc::Frontend, private host::PacerIo {
 public:
  TestFrontend(pc::Machine& machine, TestClock& clock)
      : machine_(machine), clock_(clock), pacer_(machine, *this) {}

  void Turn(pc::Machine&, pc::PollKind kind) override {
    clock_.wall += turnCost;
    NoteDrawing();
    pacer_.Turn(kind);
  }
  void SleepUntil(std::int64_t wall) override { pacer_.SleepUntil(wall); }
  bool InputWaiting() const override { return pacer_.InputWaiting(); }

  host::FramePacer& pacer() { return pacer_; }

  // Set by the test.
  std::deque<KeyEvent> input;
  std::int64_t turnCost = 0;  // wall time each poll point costs
  int blinkFrames = 0;        // the picture turns by itself every so many frames (0: never)

  // Recorded.
  std::vector<Shown> shown;
  // The picture at the end of each emulated frame in which it changed, in order.
  std::vector<std::uint64_t> frameEnds;
  std::vector<std::int64_t> waits;  // the wall time each wait was to end at

 private:
  pc::Machine& machine_;
  TestClock& clock_;
  host::FramePacer pacer_;
  std::uint64_t presentedChanges_ = ~0ull;
  std::uint64_t lastPicture_ = 0;
  std::int64_t lastTurn_ = 0, lastDrawn_ = 0;

  // What the program drew since the last poll point, it drew at that point's time.
  std::int64_t DrawnAt(std::uint64_t picture) const {
    return picture != lastPicture_ ? lastTurn_ : lastDrawn_;
  }
  void NoteDrawing() {
    const std::uint64_t picture = PictureOf(machine_.vga());
    lastDrawn_ = DrawnAt(picture);
    if (VideoTiming::FrameAt(machine_.Now()) != VideoTiming::FrameAt(lastTurn_) &&
        (frameEnds.empty() || frameEnds.back() != picture))
      frameEnds.push_back(picture);
    lastPicture_ = picture;
    lastTurn_ = machine_.Now();
  }

  void TakeInput() override {
    while (!input.empty() && input.front().at <= clock_.wall) {
      const KeyEvent key = input.front();
      input.pop_front();
      if (key.down) {
        pacer_.PressKey(key.key, key.stroke);
      } else {
        pacer_.ReleaseKey(key.key);
      }
    }
  }
  void WaitForInput(std::int64_t until) override {
    waits.push_back(until);
    ASSERT_LT(waits.size(), 1'000'000u) << "the pacer spins";
    const std::int64_t next = std::min(until, input.empty() ? host::kNever : input.front().at);
    // Nothing will ever come: the run is over.
    if (next == host::kNever) throw pc::HostStop{};
    clock_.wall = std::max(clock_.wall, next);
  }
  bool Behind() const override { return machine_.vga().changes() != presentedChanges_; }
  std::int64_t NextOwnChange(std::int64_t frame) const override {
    return blinkFrames == 0 ? host::kNever : (frame / blinkFrames + 1) * blinkFrames;
  }
  bool Present(std::int64_t time) override {
    presentedChanges_ = machine_.vga().changes();
    std::uint64_t picture = PictureOf(machine_.vga());
    if (blinkFrames != 0) picture += VideoTiming::FrameAt(time) / blinkFrames % 2;
    if (!shown.empty() && shown.back().picture == picture) return false;
    Shown s{clock_.wall, time, picture, DrawnAt(PictureOf(machine_.vga())), {}};
    for (int cell = 0; cell < 8; ++cell)
      s.head[static_cast<std::size_t>(cell)] = machine_.vga().CellChar(cell);
    shown.push_back(s);
    return true;
  }
};

struct Pace {
  std::int64_t turnCost = 0;
  std::int64_t refresh = 0;
};

// A machine on the test's clock, with the test's front-end, current while it lives.
class Harness {
 public:
  Harness()
      : machine_(pc::MachineSettings{}, std::unique_ptr<pc::Clock>(clock_ = new TestClock)),
        scope_(machine_),
        frontend_(machine_, *clock_) {
    machine_.SetFrontend(&frontend_);
  }

  // Runs `program` from the first picture until it returns or waits for input that never comes.
  void Run(const Pace& pace, const std::function<void()>& program) {
    frontend_.turnCost = pace.turnCost;
    frontend_.pacer().SetRefresh(pace.refresh);
    frontend_.pacer().PresentNow();
    try {
      program();
    } catch (const pc::HostStop&) {
    }
  }

  // How many of `pictures` were presented in their order (a subsequence of what was shown).
  int ShownInOrder(const std::vector<std::uint64_t>& pictures) const {
    std::size_t next = 0;
    for (const Shown& s : frontend_.shown)
      if (next < pictures.size() && s.picture == pictures[next]) ++next;
    return static_cast<int>(next);
  }
  // The positions in `pictures` of those presented from wall time `from`, in the order they
  // were.
  std::vector<int> PositionsShown(const std::vector<std::uint64_t>& pictures,
                                  std::int64_t from) const {
    std::vector<int> positions;
    for (const Shown& s : frontend_.shown)
      if (const auto at = std::find(pictures.begin(), pictures.end(), s.picture);
          s.wall >= from && at != pictures.end())
        positions.push_back(static_cast<int>(at - pictures.begin()));
    return positions;
  }
  const Shown* Find(std::uint64_t picture, std::int64_t from) const {
    for (const Shown& s : frontend_.shown)
      if (s.wall >= from && s.picture == picture) return &s;
    return nullptr;
  }

  TestClock* clock_ = nullptr;  // the machine's
  pc::Machine machine_;
  pc::MachineScope scope_;
  TestFrontend frontend_;
};

// The programs: the magazine's effects and loops shaped like its screens', each a few seconds
// long, with nothing to read from the keyboard.
struct Program {
  const char* name;
  std::function<void()> run;
};

const Program kPrograms[] = {
    {"the intro slide in", [] { IntroWipe(IntroScreen1); }},  // waits for a key after it
    {"the banner curtain", [] { BannerCurtain(2); }},
    {"a fade, 10 ms a step",
     [] {
       for (int level = 63; level >= 0; --level) {
         WriteDacEntry(7, static_cast<std::uint8_t>(level), 0, 0);
         DelayMs(10);
       }
     }},
    {"the menus' pulse, polling the keyboard",
     [] {
       AccentPulseState pulse;
       while (pc::CurrentMachine().Now() < 3 * kSecond) {
         AccentPulse(pulse);
         KeyAvailable();
       }
     }},
    {"the reader's pulse, once a retrace",
     [] {
       for (int frame = 0; frame < 200; ++frame) {
         WaitVerticalRetrace();
         WriteDacEntry(1, static_cast<std::uint8_t>(std::min(50, frame % 80)), 0, 0);
         KeyAvailable();
       }
     }},
};

const Pace kPaces[] = {{0, 0}, {40, 0}, {0, 6'944}};  // a fast and a slower machine; 144 Hz

// Every emulated frame in which the picture changed shows its last picture, in order; each
// picture goes out once the wall clock has reached the time it was drawn at, and within a
// frame of it; an emulated frame shows one picture at most.
TEST(FramePacer, EveryChangedFrameIsPresentedInOrderAtItsTime) {
  for (const Pace& pace : kPaces)
    for (const Program& program : kPrograms) {
      SCOPED_TRACE(testing::Message() << program.name << ", turns cost " << pace.turnCost
                                      << " us, refresh " << pace.refresh << " us");
      Harness test;
      test.Run(pace, program.run);
      const TestFrontend& f = test.frontend_;
      ASSERT_GT(f.frameEnds.size(), 40u);
      EXPECT_EQ(test.ShownInOrder(f.frameEnds), static_cast<int>(f.frameEnds.size()));
      for (std::size_t i = 1; i < f.shown.size(); ++i) {
        const Shown& s = f.shown[i];
        EXPECT_GE(s.wall, s.drawn) << "picture " << i << " early";
        EXPECT_LE(s.wall, s.drawn + kFrame + 1 + 20 * pace.turnCost) << "picture " << i << " late";
        EXPECT_GT(VideoTiming::FrameAt(s.time), VideoTiming::FrameAt(f.shown[i - 1].time))
            << "pictures " << i - 1 << " and " << i << " in one frame";
      }
    }
}

// Step s of the intro's slide in and out, from the image and the screen before it.
ScreenImage SlideStep(const ScreenImage& before, const ScreenImage& image, int s, bool in) {
  ScreenImage screen = before;
  const auto put = [&](int column, int row, const ScreenImage& from, int fromColumn) {
    for (int b = 0; b < 2; ++b)
      screen[static_cast<std::size_t>(CellOffset(column, row) + b)] =
          from[static_cast<std::size_t>(CellOffset(fromColumn, row) + b)];
  };
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const bool odd = row % 2 == 1;
      if (in) {
        if (odd && column >= 81 - s) put(column, row, image, column - (80 - s));
        if (!odd && column <= s) put(column, row, image, column + 80 - s);
      } else {
        if (odd && column + s <= 80) put(column, row, image, column + s);
        if (!odd && column > s) put(column, row, image, column - s);
      }
    }
  return screen;
}

// Every step of both slides is on screen, in order, one emulated frame each, and the slides
// keep their length; a display slower than the emulated one shows one picture a refresh, and
// the program keeps its pace all the same.
TEST(FramePacer, TheIntroSlidesShowEveryStep) {
  struct Case {
    Pace pace;
    int fewestSteps;  // of 80, each way: a slower display shows one a refresh
  };
  for (const Case& c : {Case{{0, 0}, 80}, Case{{40, 0}, 80}, Case{{0, 6'944}, 80},
                        Case{{0, 16'667}, 67}, Case{{0, 20'000}, 56}}) {
    SCOPED_TRACE(testing::Message()
                 << "turns cost " << c.pace.turnCost << " us, refresh " << c.pace.refresh << " us");
    Harness test;
    ScreenImage before;
    for (int i = 0; i < kScreenBytes; ++i) before[static_cast<std::size_t>(i)] = PeekText(i);
    std::vector<std::uint64_t> in, out;
    for (int s = 1; s <= 80; ++s) {
      const pc::Dac& dac = test.machine_.vga().dac();
      in.push_back(PictureOf(SlideStep(before, IntroScreen1, s, true), dac));
      out.push_back(PictureOf(SlideStep(before, IntroScreen1, s, false), dac));
    }
    constexpr std::int64_t kKeyAt = 2 * kSecond;
    test.frontend_.input = {{kKeyAt}, {kKeyAt + 100'000, false}};
    test.Run(c.pace, [] {
      DelayMs(kWipeStart / 1000);  // as the second intro starts, after a pause
      IntroWipe(IntroScreen1);
      ReadKeyCode();  // the key's second code
      ReadKeyCode();  // and a wait for one that never comes
    });
    const TestFrontend& f = test.frontend_;
    // (The slide out ends on the screen from before, the first picture.)
    for (const auto* slide : {&in, &out}) {
      const std::vector<int> steps = test.PositionsShown(*slide, kWipeStart);
      EXPECT_GE(steps.size(), static_cast<std::size_t>(c.fewestSteps));
      EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()) &&
                  std::adjacent_find(steps.begin(), steps.end()) == steps.end())
          << "steps out of order";
    }
    // Each slide keeps its pace, whatever the display: its last step, drawn 79 frames after
    // the first (which comes in the frame the slide starts in), is shown at its time. The
    // slide out starts at the key, read up to the real clock's bounds away from its time.
    const auto lastShown = [&](const std::vector<std::uint64_t>& slide, std::int64_t from) {
      const Shown* last = test.Find(slide.back(), from);
      return last != nullptr ? last->wall - from : -1;
    };
    const std::int64_t late = std::max(c.pace.refresh, std::int64_t{0});
    EXPECT_GT(lastShown(in, kWipeStart), 78 * kFrame);
    EXPECT_LE(lastShown(in, kWipeStart), 80 * kFrame + late);
    EXPECT_GT(lastShown(out, kKeyAt), 78 * kFrame - pc::RealClock::kMaxBehind);
    EXPECT_LE(lastShown(out, kKeyAt),
              80 * kFrame + pc::RealClock::kMaxAhead + pc::RealClock::kInputAhead + late);
    // One picture a refresh at most, but for the keys' own: the slide out's first step, and
    // its last, which the program's read of the key's second code hands over at once.
    const auto step = [](const std::vector<std::uint64_t>& slide, std::uint64_t picture) {
      return static_cast<int>(std::find(slide.begin(), slide.end(), picture) - slide.begin());
    };
    for (std::size_t i = 1; i < f.shown.size() && c.pace.refresh > kFrame; ++i) {
      const std::uint64_t a = f.shown[i - 1].picture, b = f.shown[i].picture;
      const bool inSlide = step(in, a) < 80 && step(in, b) < 80;
      const bool outSlide = step(out, a) > 0 && step(out, a) < 80 && step(out, b) < 79;
      if (!inSlide && !outSlide) continue;
      EXPECT_GE(f.shown[i].wall - f.shown[i - 1].wall, c.pace.refresh - c.pace.refresh / 16);
    }
  }
}

// A picture that a key changed is presented as soon as the program has drawn it, however far
// ahead of the wall clock the program ran, here in a loop like the menus' (a pulse between key
// polls) and one like the reader's (a key poll once a retrace).
TEST(FramePacer, APictureAKeyChangedIsPresentedAtOnce) {
  const auto mark = [](int key) { PokeText(2 * key, static_cast<std::uint8_t>('A' + key)); };
  const std::function<void()> loops[] = {[&] {
                                           AccentPulseState pulse;
                                           for (int key = 0; key < 8;) {
                                             AccentPulse(pulse);
                                             if (!KeyAvailable()) continue;
                                             ReadKeyCode();
                                             ReadKeyCode();
                                             mark(key++);
                                           }
                                         },
                                         [&] {
                                           for (int key = 0; key < 8;) {
                                             WaitVerticalRetrace();
                                             WriteDacEntry(1, static_cast<std::uint8_t>(key), 0, 0);
                                             if (!KeyAvailable()) continue;
                                             ReadKeyCode();
                                             ReadKeyCode();
                                             mark(key++);
                                           }
                                         }};
  for (const auto& loop : loops)
    for (const std::int64_t cost : {0, 40}) {
      SCOPED_TRACE(testing::Message() << "turns cost " << cost << " us");
      Harness test;
      std::vector<std::int64_t> typed;
      for (int key = 0; key < 8; ++key) {
        // At every phase of the emulated frame and of the run ahead.
        typed.push_back(kSecond / 2 + key * 257'331);
        test.frontend_.input.push_back({typed.back()});
        test.frontend_.input.push_back({typed.back() + 50'000, false});
      }
      std::vector<std::uint64_t> marked;
      test.Run({cost, 0}, [&] {
        loop();
        KeyAvailable();  // the poll point after the last key's picture
        marked.push_back(0);
      });
      ASSERT_EQ(marked.size(), 1u) << "the loop did not read its keys";
      // The first picture with each key's mark.
      for (int key = 0; key < 8; ++key) {
        const Shown* seen = nullptr;
        for (const Shown& s : test.frontend_.shown)
          if (s.head[static_cast<std::size_t>(key)] == 'A' + key) {
            seen = &s;
            break;
          }
        ASSERT_NE(seen, nullptr) << "key " << key;
        // Input is looked at once a millisecond while the program runs (at once in a sleep).
        EXPECT_LE(seen->wall - typed[static_cast<std::size_t>(key)],
                  host::FramePacer::kInputEvery + 10 * cost)
            << "key " << key;
      }
    }
}

// A still screen waiting for a key sleeps until one comes, with no wake-up; one with a
// blinking cursor wakes only when the cursor turns, and shows each turn.
TEST(FramePacer, AStillScreenSleepsUntilAKey) {
  {
    Harness test;
    test.Run({}, [] {
      PokeText(0, 'x');
      ReadKeyCode();
    });
    // The x, drawn in the frame that showed the first picture, at the next; then nothing.
    EXPECT_EQ(test.frontend_.waits,
              (std::vector<std::int64_t>{VideoTiming::FrameStart(1), host::kNever}));
    EXPECT_EQ(test.frontend_.shown.size(), 2u);
  }
  {
    Harness test;
    test.frontend_.blinkFrames = VideoTiming::kCursorBlinkFrames;
    test.frontend_.input = {{10 * kSecond}};
    test.Run({}, [] { ReadKeyCode(); });
    // 10 s of a cursor that turns every 8 frames: a wake-up and a picture each time.
    const double turns = 10.0 * kSecond / (8 * kFrame);
    EXPECT_NEAR(static_cast<double>(test.frontend_.pacer().wakeUps()), turns, 2);
    EXPECT_NEAR(static_cast<double>(test.frontend_.shown.size()), turns, 2);
  }
}

// A held key repeats after 500 ms, 10.9 times a second, while the program takes each repeat;
// one the program has not taken yet holds the next back, so letting go leaves no backlog.
TEST(FramePacer, AHeldKeyRepeatsAtTheTypematicRateWithoutABacklog) {
  for (const int readEveryMs : {0, 300}) {
    SCOPED_TRACE(testing::Message() << "a key read every " << readEveryMs << " ms");
    Harness test;
    const std::int64_t release = 1'200'000;
    test.frontend_.input = {{0}, {release, false}};
    std::vector<std::int64_t> reads;
    test.Run({}, [&] {
      for (;;) {
        ReadKeyCode();
        ReadKeyCode();
        reads.push_back(test.clock_->wall);
        DelayMs(static_cast<std::uint32_t>(readEveryMs));
      }
    });
    if (readEveryMs == 0) {
      // The press, then repeats at 500 ms and every 91.7 ms after, while the key is held.
      ASSERT_EQ(reads.size(), 9u);
      for (std::size_t i = 1; i < reads.size(); ++i)
        EXPECT_NEAR(static_cast<double>(reads[i]), 500'000.0 + (i - 1) * 91'743.0, 1'000);
    } else {
      ASSERT_GE(reads.size(), 3u);
      EXPECT_LE(reads.back(), release + readEveryMs * 1000) << "repeats after the release";
    }
    // The sleeps in between wake for the repeats, not on a timer.
    EXPECT_LE(test.frontend_.pacer().wakeUps(), 40);
  }
}

}  // namespace
