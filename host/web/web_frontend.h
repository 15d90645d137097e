// SPDX-License-Identifier: MIT
// The web front-end: the magazine in a browser page, built with Emscripten. The program's
// blocking loops stay as they are: at its poll points and sleeps the front-end takes the
// page's input and hands frames to the page when the pacer (host/frame_pacer.h) says so
// (every emulated frame whose picture changed, at its time, and a picture a key changed at
// once), and a sleep gives the browser its turn (Asyncify) until the sleep ends or input
// arrives. The front-end scales the picture to the page's view itself, for the changed cells
// only; the page (web/page.js) puts the changed parts on its canvases as they come, and the
// browser shows the latest at each refresh of the display. A still screen waiting for a key costs
// nothing, and a hidden page is handed no frames: its sleeps wake only for the program's
// own time and input.
#pragma once

#include <cstdint>
#include <vector>

#include "host/frame_pacer.h"
#include "host/keys/key_mapping.h"
#include "host/program_runner.h"
#include "platform/machine.h"
#include "render/indexed_frame.h"
#include "render/scaler.h"

namespace web {

class WebFrontend final : public host::HostFrontend, private host::PacerIo {
 public:
  // The machine must run on the real clock.
  explicit WebFrontend(pc::Machine& machine);

  // Shows the first frame.
  void Start() override;
  void Turn(pc::Machine&, pc::PollKind kind) override { pacer_.Turn(kind); }
  void SleepUntil(std::int64_t wallMicroseconds) override { pacer_.SleepUntil(wallMicroseconds); }
  bool InputWaiting() const override { return pacer_.InputWaiting(); }
  // The program has ended: its last picture stays (blinking cursor and all) until the page
  // asks to read again, or to view files.
  void Finish(host::Outcome& outcome) override;

  // The page gave files to view: the run ended for them, and the next one is the viewer's.
  bool viewRequested() const { return viewRequested_; }

 private:
  // The browser gets a turn at least this often, even when the program never sleeps.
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
  bool handedOver_ = false;     // a frame has gone to the page
  bool hidden_ = false;         // the page is hidden (another tab, minimised)
  std::int64_t lastYield_ = 0;  // wall time the browser last had a turn
  bool restartRequested_ = false;
  bool viewRequested_ = false;
  bool running_ = false;  // the program runs (else the front-end holds its last picture)
  host::FramePacer pacer_;

  // host::PacerIo
  // Takes the page's events, and gives the browser its turn if the program has kept it.
  void TakeInput() override;
  void WaitForInput(std::int64_t until) override;
  bool Behind() const override { return !hidden_ && picture_.Behind(machine_.vga()); }
  std::int64_t NextOwnChange(std::int64_t frame) const override;
  // Hands over what changed of the picture at program time `time`; false when nothing had.
  bool Present(std::int64_t time) override;

  void KeyDown(const keys::KeyPress& press, char32_t typed);
  // The page's view is now width x height device pixels: scaled and handed over whole.
  void ResizeView(int width, int height);
  // Scales `area` of the frame into the view; returns the view pixels it painted.
  render::Rect PaintView(const render::Rect& area);
  // Gives the browser its turn for at most `microseconds` (negative: until input).
  void Wait(std::int64_t microseconds);
};

}  // namespace web
