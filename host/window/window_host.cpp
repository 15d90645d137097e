// SPDX-License-Identifier: MIT
#include "host/window/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/pictures_folder.h"
#include "host/screenshot.h"
#include "host/window/sdl_keys.h"
#include "host/window/x11_watch.h"
#include "platform/cp437.h"
#include "platform/runtime.h"
#include "platform/vga.h"

namespace window {

namespace {

// Carries events from SDL to the pacer and pictures from the machine to the window. TakeInput
// drains SDL's queue into HandleEvent, and Present passes changed pixels to the display. A key
// whose stroke is known at key-down is pressed at once; a character key is parked in pendingText_
// until SDL_TEXTINPUT brings its text. eventsMayWait_ and synced_ carry what a wait or a frame
// learned to the next poll or wait. A close is noted while events are handled and thrown by
// TakeInput once the queue is empty.
constexpr std::uint16_t kLockModifiers = KMOD_NUM | KMOD_CAPS | KMOD_SCROLL;

}  // namespace

WindowHost::WindowHost(pc::Machine& machine, WindowDisplay& display, Probe& probe)
    : machine_(machine),
      clock_(machine.clock()),
      display_(display),
      probe_(probe),
      wait_(display.window()),
      pacer_(machine, *this) {
  pacer_.SetRefresh(display.RefreshMicroseconds());
  // SDL_TEXTINPUT events come while text input is on; HandleText needs them to finish the presses
  // HandleKeyDown parks.
  SDL_StartTextInput();
}

void WindowHost::Start() {
  pacer_.PresentNow();
  probe_.FirstFramePresented();
}

void WindowHost::Finish(host::Outcome&) {
  if (!probe_.holdsAfterEnd()) return;
  // With this set, ThrowIfClosed returns early, so a close ends the loop below instead of throwing
  // after the program is over.
  ended_ = true;
  while (!closeRequested_ && !display_.x11().WindowGone()) pacer_.Rest();
}

void WindowHost::ThrowIfClosed() const {
  if (ended_) return;
  // Closing the window switches the PC off; the program's last words still reach the terminal.
  if (closeRequested_) throw pc::HostStop{0, "", true};
  if (display_.x11().WindowGone())
    throw pc::HostStop{kExitDisplayLost, "the window was destroyed by another program", true};
}

void WindowHost::TakeInput() {
  const std::int64_t wall = clock_.Wall();
  // Skips SDL's queue at most poll points: it is read when a wait found events, or once
  // kInputEvery has passed since the last read.
  if (eventsMayWait_ || wall - lastEventsTaken_ >= host::FramePacer::kInputEvery) {
    // Cleared before the events are handled, since handling one may send new requests, such as a
    // redraw.
    synced_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    eventsMayWait_ = false;
    lastEventsTaken_ = wall;
  }
  ThrowIfClosed();
  if (titleUntil_ != host::kNever && wall >= titleUntil_) {
    SDL_SetWindowTitle(display_.window(), kWindowTitle);
    titleUntil_ = host::kNever;
  }
}

void WindowHost::WaitForInput(std::int64_t until) {
  int timeoutMs = -1;
  // Rounds up so the wait does not end before the deadline: 1 microsecond left gives 1 ms, 1500
  // give 2 ms. A deadline already past gives 0, and the upper limit keeps the value within an int.
  if (until != host::kNever)
    timeoutMs = static_cast<int>(
        std::clamp<std::int64_t>((until - clock_.Wall() + 999) / 1000, 0, 1'000'000));
  eventsMayWait_ = wait_.Wait(timeoutMs, synced_);
  // A wait that ran out leaves the connection as synchronised as it found it, or as the
  // flush before it made it, and took every event there was; one that found events does not.
  synced_ = !eventsMayWait_;
  // A wait that ran out counts as a read of the queue, which puts off the next timed poll in
  // TakeInput.
  if (!eventsMayWait_) lastEventsTaken_ = clock_.Wall();
}

std::int64_t WindowHost::NextOwnChange(std::int64_t frame) const {
  const std::int64_t next = frozen_ ? -1 : picture_.NextOwnChange(frame);
  return next < 0 ? host::kNever : next;
}

bool WindowHost::Present(std::int64_t time) {
  // Leaves picture_ untouched while frozen: the display paints from it again on a Redraw, so the
  // held frame survives a resize.
  if (frozen_) return false;
  const render::Damage changed = picture_.Update(machine_.vga(), time);
  if (changed.empty()) return false;
  if (display_.Show(picture_, changed, clock_.Wall())) synced_ = true;
  return true;
}

void WindowHost::HandleEvent(const SDL_Event& event) {
  display_.x11().Note(event);
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          display_.Redraw(clock_.Wall());
          probe_.Redrawn();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released elsewhere never reach us: let go of everything held.
          pacer_.ReleaseKeys();
          pendingText_.reset();
          // SDL keeps its own modifier state, so a Shift or Ctrl held at the switch would stick.
          // The locks are toggles rather than held keys and stay.
          SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() & kLockModifiers));
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      // Matched by physical key, so a release finds its press even if the layout or modifiers
      // changed in between.
      pacer_.ReleaseKey(PhysicalKeyOf(event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    default:
      break;
  }
}

void WindowHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  // Stored before the early return because HandleText reads it to drop the text that comes with a
  // repeat.
  lastKeyWasRepeat_ = key.repeat != 0;
  if (lastKeyWasRepeat_) return;  // the typematic repeat is our own
  pendingText_.reset();
  if (probe_.dumpsFrames() && key.keysym.scancode == SDL_SCANCODE_F12) {
    if (!frozen_) probe_.DumpFrame(picture_.Pixels().data(), picture_.screen().width());
    frozen_ = !frozen_;
    return;
  }
  const keys::KeyPress press = PressOf(key.keysym);
  const keys::KeyMapping mapping = keys::MapKeyPress(press);
  switch (mapping.action) {
    case keys::KeyAction::None:
      break;
    case keys::KeyAction::Stroke:
      pacer_.PressKey(press.key, mapping.stroke);
      break;
    case keys::KeyAction::Text:
      pendingText_ = PendingText{press};
      break;
    case keys::KeyAction::TextOrAlt:
      pendingText_ = PendingText{press, true, mapping.stroke};
      break;
    case keys::KeyAction::ToggleFullscreen:
      display_.ToggleFullscreen(clock_.Wall());
      break;
    case keys::KeyAction::Screenshot:
      TakeScreenshot();
      break;
  }
}

void WindowHost::TakeScreenshot() {
  // Drawn from the machine's video state, not from picture_, so a frozen window does not affect
  // it.
  const host::Screenshot shot =
      host::SaveScreenshot(machine_.vga(), pacer_.DisplayTime(),
                           host::PicturesFolder(host::UserFoldersFromEnvironment()));
  // Told at once: on standard error, and in the window's title for a few seconds.
  std::fprintf(stderr, "korvan: %s\n", shot.notice.c_str());
  const std::string title = std::string(kWindowTitle) + " - " + shot.notice;
  SDL_SetWindowTitle(display_.window(), title.c_str());
  titleUntil_ = clock_.Wall() + kNoticeMicroseconds;
}

void WindowHost::HandleText(const char* text) {
  if (lastKeyWasRepeat_) return;
  const std::string_view utf8(text);
  if (pendingText_) {
    const PendingText pending = *pendingText_;
    // Emptied at once so that one press takes one text; a further text event is handled as input
    // without a key.
    pendingText_.reset();
    std::optional<pc::KeyStroke> stroke;
    // Alt with Q that yields just "q" sends the Alt stroke; if the layout makes "@" of it, the
    // stroke for "@" is sent.
    if (pending.orAlt && keys::TextIsPlainKey(utf8, pending.press)) {
      stroke = pending.altStroke;
    } else {
      stroke = keys::StrokeForText(utf8, pending.press.key);
    }
    if (stroke) pacer_.PressKey(pending.press.key, *stroke);
    return;
  }
  // Text with no key of its own (an input method): each character once.
  std::size_t pos = 0;
  // NextUtf8 moves pos past one character, and the bytes from start to pos are that character: two
  // for "é". Characters without a stroke are skipped.
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    NextUtf8(utf8, pos);
    if (const auto stroke =
            keys::StrokeForText(utf8.substr(start, pos - start), keys::PhysicalKey::Unknown))
      pacer_.Type(*stroke);
  }
}

}  // namespace window
