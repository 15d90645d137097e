// The web front-end: the magazine in a browser page, built with Emscripten. The program's
// blocking loops stay as they are: at its poll points and sleeps the front-end takes the
// page's input and hands finished frames to the page, and a sleep gives the browser its turn
// (Asyncify) until the sleep ends or input arrives. The page (web/page.js) draws at most one
// frame per animation frame, and a still screen waiting for a key costs nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "host/keys/key_mapping.h"
#include "host/keys/typematic.h"
#include "host/program_runner.h"
#include "platform/machine.h"
#include "render/indexed_frame.h"

namespace web {

class WebFrontend final : public host::HostFrontend {
 public:
  // The machine must run on the real clock.
  explicit WebFrontend(pc::Machine& machine);

  // Shows the first frame.
  void Start() override;
  void Turn(pc::Machine& machine, pc::PollKind kind) override;
  void SleepUntil(std::int64_t wallMicroseconds) override;
  bool InputWaiting() const override { return !machine_.NoKeysWaiting(); }
  // The program has ended: its last picture stays (blinking cursor and all) until the page
  // asks to read again, or to view files.
  void Finish(host::Outcome& outcome) override;

  // The page gave files to view: the run ended for them, and the next one is the viewer's.
  bool viewRequested() const { return viewRequested_; }

 private:
  // Input is taken at most this often while the program runs, and the browser gets a turn
  // at least this often even when the program never sleeps.
  static constexpr std::int64_t kPumpMicroseconds = 1000;
  static constexpr std::int64_t kLongestBusyMicroseconds = 30'000;

  pc::Machine& machine_;
  const pc::Clock& clock_;
  render::IndexedFrame picture_;    // the frame last handed over
  std::vector<std::uint8_t> rgba_;  // the same as RGBA bytes, for the page's canvas
  std::int64_t shownFrame_ = -1;
  pc::PollKind lastKind_ = pc::PollKind::Delay;
  std::int64_t nextPump_ = 0;   // program time
  std::int64_t lastYield_ = 0;  // wall time the browser last had a turn
  bool keyArrived_ = false;
  bool restartRequested_ = false;
  bool viewRequested_ = false;
  bool running_ = false;  // the program runs (else the front-end holds its last picture)
  keys::Typematic typematic_;

  // Takes the page's events, repeats a held key, hands over a frame that fell due.
  void Pump();
  void TakeEvents();
  void KeyDown(const keys::KeyPress& press, char32_t typed);
  void Queue(const pc::KeyStroke& stroke);
  void RepeatHeldKey();
  void PresentIfDue();
  // Wall time at which the picture next changes by itself; Typematic::kNever if never.
  std::int64_t NextPictureChange() const;
  // Gives the browser its turn for at most `microseconds` (negative: until input).
  void Wait(std::int64_t microseconds);
};

}  // namespace web
