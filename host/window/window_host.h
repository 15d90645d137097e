// SPDX-License-Identifier: MIT
// The window front-end: takes the desktop's events at the program's poll points, turns keys
// into BIOS strokes, and presents a frame whenever the emulated display starts a new frame
// with a changed picture, at most once per display refresh; a picture that a key changed is
// presented as soon as the program has drawn it. While the program is ahead of the wall clock
// it sleeps on the window's events, and what it drew is presented when that sleep ends; while it
// waits for a key it sleeps until a key, a blink phase or the cursor blink changes the picture, so
// a still screen costs nothing. Closing the window ends the run with exit code 0; the window
// destroyed by another program, with kExitDisplayLost (x11_watch.h, which also ends the process
// when the display connection is lost).
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/after_key.h"
#include "host/keys/key_mapping.h"
#include "host/keys/typematic.h"
#include "host/program_runner.h"
#include "host/window/event_wait.h"
#include "host/window/probe.h"
#include "host/window/window_display.h"
#include "platform/machine.h"
#include "render/indexed_frame.h"

namespace window {

class WindowHost final : public host::HostFrontend {
 public:
  // Events are taken at most this often while the program runs (program and wall time).
  static constexpr std::int64_t kPumpMicroseconds = 1000;

  // The machine must run on the real clock.
  WindowHost(pc::Machine& machine, WindowDisplay& display, Probe& probe);

  void Turn(pc::Machine& machine, pc::PollKind kind) override;
  void SleepUntil(std::int64_t wallMicroseconds, pc::SleepReason why) override;
  bool InputWaiting() const override { return !machine_.NoKeysWaiting(); }

  // Presents the machine's picture at once: the first frame, before the program runs.
  void Start() override;
  // After the program ended, with Probe::holdsAfterEnd: shows the last picture until the
  // window is closed.
  void Finish(host::Outcome& outcome) override;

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
  std::int64_t refreshMicroseconds_;  // of the display, 0 when unknown
  render::IndexedFrame picture_;      // the frame last shown
  std::int64_t shownFrame_ = -1;      // the emulated frame last presented
  bool frozen_ = false;               // probe: the window holds a dumped frame
  bool closeRequested_ = false;
  bool keyArrived_ = false;
  // Nothing waits to be sent to the window system and every event that came is in the event
  // queue: a frame was handed over, or a wait ran out, since events were last taken.
  bool synced_ = false;
  std::int64_t nextPresentWall_ = 0;  // the display refreshes again (wall time)
  std::int64_t holdUntil_ = 0;  // the end of a run-ahead sleep, when its picture is due (wall)
  pc::PollKind lastKind_ = pc::PollKind::Delay;
  host::AfterKey afterKey_;        // the program read a key and has not waited since
  std::int64_t nextPump_ = 0;      // program time
  std::int64_t nextPumpWall_ = 0;  // wall time
  std::optional<PendingText> pendingText_;
  bool lastKeyWasRepeat_ = false;
  keys::Typematic typematic_;
  // How long the window's title tells what the screenshot key did.
  static constexpr std::int64_t kNoticeMicroseconds = 4'000'000;
  std::int64_t titleUntil_ = keys::Typematic::kNever;  // wall time; the title holds a notice

  std::int64_t DisplayTime() const;
  // Takes the waiting events, then settles.
  void Pump();
  // After events: ends the run if the window was closed, repeats a held key, presents a
  // frame that fell due.
  void Settle();
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void TakeScreenshot();
  void Queue(const pc::KeyStroke& stroke);
  void RepeatHeldKey();
  void PresentIfDue();
  // A picture that a key changed is shown as soon as it is complete: at every poll point
  // after the program read a key where the picture changed, until the program next waits
  // (`programWaits`: a key poll that found nothing, a delay, a sleep). Later frames keep
  // their pace.
  void PresentAfterKey(bool programWaits);
  // Shows the picture at program time `time`; false when nothing had changed.
  bool Present(std::int64_t time);
  // Wall time at which the picture next changes by itself; kNever for a still picture.
  std::int64_t NextPictureChange() const;
  void ThrowIfClosed() const;
};

}  // namespace window
