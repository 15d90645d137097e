// SPDX-License-Identifier: MIT
// The web front-end: the magazine in a browser page, built with Emscripten. The program's
// blocking loops stay as they are: at its poll points and sleeps the front-end takes the
// page's input and hands finished frames to the page, and a sleep gives the browser its turn
// (Asyncify) until the sleep ends or input arrives; what the program drew while it ran ahead
// is handed over when that sleep ends. The front-end scales the picture to the
// page's view itself, for the changed cells only; the page (web/page.js) puts the changed
// parts on its canvases as they come, at most once per display refresh, and a still screen
// waiting for a key costs nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "host/after_key.h"
#include "host/keys/key_mapping.h"
#include "host/keys/typematic.h"
#include "host/program_runner.h"
#include "platform/machine.h"
#include "render/indexed_frame.h"
#include "render/scaler.h"

namespace web {

class WebFrontend final : public host::HostFrontend {
 public:
  // The machine must run on the real clock.
  explicit WebFrontend(pc::Machine& machine);

  // Shows the first frame.
  void Start() override;
  void Turn(pc::Machine& machine, pc::PollKind kind) override;
  void SleepUntil(std::int64_t wallMicroseconds, pc::SleepReason why) override;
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
  std::vector<std::uint8_t> rgba_;  // the same as RGBA bytes, for the page's canvas of its size
  // The view the page shows, at its size in device pixels, scaled sharply as the window's
  // picture is; RGBA bytes in 32-bit words.
  render::Scaler scaler_;
  std::vector<std::uint32_t> view_;
  int viewWidth_ = 0, viewHeight_ = 0;
  std::int64_t shownFrame_ = -1;  // the emulated frame last handed over
  std::int64_t holdUntil_ = 0;    // the end of a run-ahead sleep, when its picture is due (wall)
  pc::PollKind lastKind_ = pc::PollKind::Delay;
  std::int64_t nextPump_ = 0;   // program time
  std::int64_t lastYield_ = 0;  // wall time the browser last had a turn
  bool keyArrived_ = false;
  host::AfterKey afterKey_;  // the program read a key and has not waited since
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
  // The program time whose frame the page shows now (VideoTiming::DisplayTime).
  std::int64_t DisplayTime() const;
  void PresentIfDue();
  // A picture that a key changed is handed over as soon as it is complete: at every poll
  // point after the program read a key where the screen changed, until the program next
  // waits.
  void PresentAfterKey(bool programWaits);
  // Hands over what changed of the picture at program time `time`; false when nothing had.
  bool Present(std::int64_t time);
  // The page's view is now width x height device pixels: scaled and handed over whole.
  void ResizeView(int width, int height);
  // Scales `area` of the frame into the view; returns the view pixels it painted.
  render::Rect PaintView(const render::Rect& area);
  // Wall time at which the picture next changes by itself; Typematic::kNever if never.
  std::int64_t NextPictureChange() const;
  // Gives the browser its turn for at most `microseconds` (negative: until input).
  void Wait(std::int64_t microseconds);
};

}  // namespace web
