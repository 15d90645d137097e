// SPDX-License-Identifier: MIT
// The window front-end: takes the desktop's events at the program's poll points, turns keys
// into BIOS strokes, and shows the picture in the window when the pacer (host/frame_pacer.h)
// says so: every emulated frame whose picture changed, at its time, at most once per display
// refresh, and a picture a key changed at once. Its sleeps wait on the window's events, so a
// still screen costs nothing. Closing the window ends the run with exit code 0; the window
// destroyed by another program, with kExitDisplayLost (x11_watch.h, which also ends the process
// when the display connection is lost).
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/frame_pacer.h"
#include "host/keys/key_mapping.h"
#include "host/program_runner.h"
#include "host/window/event_wait.h"
#include "host/window/probe.h"
#include "host/window/window_display.h"
#include "platform/machine.h"
#include "render/indexed_frame.h"

namespace window {

class WindowHost final : public host::HostFrontend, private host::PacerIo {
 public:
  // The machine must run on the real clock.
  WindowHost(pc::Machine& machine, WindowDisplay& display, Probe& probe);

  void Turn(pc::Machine&, pc::PollKind kind) override { pacer_.Turn(kind); }
  void SleepUntil(std::int64_t wallMicroseconds) override { pacer_.SleepUntil(wallMicroseconds); }
  bool InputWaiting() const override { return pacer_.InputWaiting(); }

  // Presents the machine's picture at once: the first frame, before the program runs.
  void Start() override;
  // After the program ended, with Probe::holdsAfterEnd: shows the last picture until the
  // window is closed.
  void Finish(host::Outcome& outcome) override;
  // Frames presented and wake-ups from sleep so far.
  const host::FramePacer& pacer() const { return pacer_; }

 private:
  // A key press whose character is still to come as SDL_TEXTINPUT.
  struct PendingText {
    keys::KeyPress press;
    bool orAlt = false;  // keys::KeyAction::TextOrAlt: `altStroke` if the text is the plain key
    pc::KeyStroke altStroke{};
  };

  pc::Machine& machine_;
  const pc::Clock& clock_;
  WindowDisplay& display_;
  Probe& probe_;
  EventWait wait_;
  host::FramePacer pacer_;
  render::IndexedFrame picture_;  // the frame last shown
  bool frozen_ = false;           // probe: the window holds a dumped frame
  bool closeRequested_ = false;
  bool ended_ = false;  // the program has ended: closing the window ends the hold
  // Events may be waiting that have not been taken: a wait found some, or a while passed.
  bool eventsMayWait_ = true;
  std::int64_t lastEventsTaken_ = 0;  // wall time
  // Nothing waits to be sent to the window system and every event that came is in the event
  // queue: a frame was handed over, or a wait ran out, since events were last taken.
  bool synced_ = false;
  std::optional<PendingText> pendingText_;
  bool lastKeyWasRepeat_ = false;
  // How long the window's title tells what the screenshot key did.
  static constexpr std::int64_t kNoticeMicroseconds = 4'000'000;
  std::int64_t titleUntil_ = host::kNever;  // wall time; the title holds a notice

  // host::PacerIo
  // Takes the events that came, and ends the run if the window was closed.
  void TakeInput() override;
  void WaitForInput(std::int64_t until) override;
  // The title's notice ends.
  std::int64_t InputDeadline() const override { return titleUntil_; }
  bool Behind() const override { return !frozen_ && picture_.Behind(machine_.vga()); }
  std::int64_t NextOwnChange(std::int64_t frame) const override;
  // Shows the picture at program time `time`; false when nothing had changed.
  bool Present(std::int64_t time) override;

  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void TakeScreenshot();
  void ThrowIfClosed() const;
};

}  // namespace window
