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

constexpr std::int64_t kNever = keys::Typematic::kNever;
constexpr std::uint16_t kLockModifiers = KMOD_NUM | KMOD_CAPS | KMOD_SCROLL;

// The first frame after `frame` that is a multiple of `period`.
std::int64_t NextMultiple(std::int64_t frame, std::int64_t period) {
  return (frame / period + 1) * period;
}

}  // namespace

WindowHost::WindowHost(pc::Machine& machine, WindowDisplay& display, Probe& probe)
    : machine_(machine),
      clock_(machine.clock()),
      display_(display),
      probe_(probe),
      wait_(display.window()),
      refreshMicroseconds_(display.RefreshMicroseconds()) {
  SDL_StartTextInput();
}

std::int64_t WindowHost::DisplayTime() const {
  return pc::VideoTiming::DisplayTime(machine_.Now(), clock_.Wall());
}

void WindowHost::Turn(pc::Machine& machine, pc::PollKind kind) {
  // A long file read spends no program time but must still see the window closed.
  if (kind == pc::PollKind::FileRead) {
    Pump();
    return;
  }
  lastKind_ = kind;
  if (kind != pc::PollKind::KeyFound) PresentAfterKey(kind != pc::PollKind::PortRead);
  const std::int64_t now = machine.Now();
  if (now < nextPump_) return;
  nextPump_ = now + kPumpMicroseconds;
  // While the program runs ahead of the wall clock its sleeps take the events.
  const std::int64_t wall = clock_.Wall();
  if (wall < nextPumpWall_) return;
  nextPumpWall_ = wall + kPumpMicroseconds;
  Pump();
}

void WindowHost::SleepUntil(std::int64_t wallMicroseconds, pc::SleepReason why) {
  PresentAfterKey(true);
  keyArrived_ = false;
  if (why == pc::SleepReason::RunAhead) holdUntil_ = wallMicroseconds;
  bool eventsTaken = true;  // the last turn or wait took them; the wait below takes new ones
  for (;;) {
    if (eventsTaken) {
      Settle();
    } else {
      Pump();
    }
    const std::int64_t wall = clock_.Wall();
    // Events were just taken: turns need not take them again for a while.
    nextPumpWall_ = wall + kPumpMicroseconds;
    if (keyArrived_) return;
    // A program waiting for a key has nothing to do until one comes: it may sleep past
    // its time (the clock catches up when it resumes).
    const bool waitingForKey = lastKind_ == pc::PollKind::KeyWait && machine_.NoKeysWaiting();
    if (!waitingForKey && wall >= wallMicroseconds) return;
    std::int64_t wake = std::min({NextPictureChange(), typematic_.NextRepeat(), titleUntil_});
    if (!waitingForKey) wake = std::min(wake, wallMicroseconds);
    int timeoutMs = -1;
    if (wake != kNever)
      timeoutMs =
          static_cast<int>(std::clamp<std::int64_t>((wake - wall + 999) / 1000, 0, 1'000'000));
    if (timeoutMs == 0) {
      eventsTaken = false;
      continue;
    }
    eventsTaken = !wait_.Wait(timeoutMs, synced_);  // else they are taken next round
    // A wait that ran out leaves the connection as synchronised as it found it, or as the
    // flush before it made it; one that found events does not.
    synced_ = eventsTaken;
    probe_.WokeUp();
  }
}

void WindowHost::Start() {
  shownFrame_ = pc::VideoTiming::FrameAt(DisplayTime());
  Present(DisplayTime());
}

void WindowHost::Finish(host::Outcome&) {
  if (!probe_.holdsAfterEnd()) return;
  while (!closeRequested_ && !display_.x11().WindowGone()) {
    PresentIfDue();
    const std::int64_t wake = NextPictureChange();
    const int timeoutMs = wake == kNever ? -1
                                         : static_cast<int>(std::clamp<std::int64_t>(
                                               (wake - clock_.Wall() + 999) / 1000, 1, 1'000'000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) HandleEvent(event);
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  }
}

void WindowHost::ThrowIfClosed() const {
  // Closing the window switches the PC off; the program's last words still reach the terminal.
  if (closeRequested_) throw pc::HostStop{0, "", true};
  if (display_.x11().WindowGone())
    throw pc::HostStop{kExitDisplayLost, "the window was destroyed by another program", true};
}

void WindowHost::Pump() {
  synced_ = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  Settle();
}

void WindowHost::Settle() {
  ThrowIfClosed();
  if (titleUntil_ != kNever && clock_.Wall() >= titleUntil_) {
    SDL_SetWindowTitle(display_.window(), kWindowTitle);
    titleUntil_ = kNever;
  }
  RepeatHeldKey();
  PresentIfDue();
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
          display_.Redraw();
          probe_.Redrawn();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released elsewhere never reach us: let go of everything held.
          typematic_.ReleaseAll();
          pendingText_.reset();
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
      typematic_.Release(PhysicalKeyOf(event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    default:
      break;
  }
}

void WindowHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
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
      Queue(mapping.stroke);
      typematic_.Press(press.key, mapping.stroke, clock_.Wall());
      break;
    case keys::KeyAction::Text:
      pendingText_ = PendingText{press};
      break;
    case keys::KeyAction::TextOrAlt:
      pendingText_ = PendingText{press, true, mapping.stroke};
      break;
    case keys::KeyAction::ToggleFullscreen:
      display_.ToggleFullscreen();
      break;
    case keys::KeyAction::Screenshot:
      TakeScreenshot();
      break;
  }
}

void WindowHost::TakeScreenshot() {
  const host::Screenshot shot = host::SaveScreenshot(
      machine_.vga(), DisplayTime(), host::PicturesFolder(host::UserFoldersFromEnvironment()));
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
    pendingText_.reset();
    std::optional<pc::KeyStroke> stroke;
    if (pending.orAlt && keys::TextIsPlainKey(utf8, pending.press)) {
      stroke = pending.altStroke;
    } else {
      stroke = keys::StrokeForText(utf8, pending.press.key);
    }
    if (stroke) {
      Queue(*stroke);
      typematic_.Press(pending.press.key, *stroke, clock_.Wall());
    }
    return;
  }
  // Text with no key of its own (an input method): each character once.
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    NextUtf8(utf8, pos);
    if (const auto stroke =
            keys::StrokeForText(utf8.substr(start, pos - start), keys::PhysicalKey::Unknown))
      Queue(*stroke);
  }
}

void WindowHost::Queue(const pc::KeyStroke& stroke) {
  machine_.QueueKey(stroke);
  keyArrived_ = true;
}

void WindowHost::RepeatHeldKey() {
  const std::optional<pc::KeyStroke> stroke = typematic_.Take(clock_.Wall());
  // A repeat waits for the program to take the previous key, so letting go of a key never
  // leaves a backlog of repeats behind.
  if (stroke && machine_.NoKeysWaiting()) Queue(*stroke);
}

void WindowHost::PresentIfDue() {
  const std::int64_t time = DisplayTime();
  const std::int64_t frame = pc::VideoTiming::FrameAt(time);
  if (frame == shownFrame_) return;
  // At most one frame per refresh of the display: 70 emulated frames a second meet a 60 Hz
  // screen, and a frame it could not show is not drawn.
  const std::int64_t wall = clock_.Wall();
  if (wall < nextPresentWall_ || wall < holdUntil_ || frozen_) return;
  // A look that found nothing changed leaves the frame open: what the program draws next in
  // it is shown at once, not a frame later.
  if (!Present(time)) return;
  shownFrame_ = frame;
  nextPresentWall_ = wall + refreshMicroseconds_ * 9 / 10;
}

void WindowHost::PresentAfterKey(bool programWaits) {
  if (!afterKey_.Look(machine_.KeysRead(), programWaits)) return;
  if (frozen_ || !picture_.Behind(machine_.vga())) return;
  const std::int64_t time = DisplayTime();
  if (!Present(time)) return;
  shownFrame_ = pc::VideoTiming::FrameAt(time);
  nextPresentWall_ = clock_.Wall() + refreshMicroseconds_ * 9 / 10;
}

bool WindowHost::Present(std::int64_t time) {
  const render::Damage changed = picture_.Update(machine_.vga(), time);
  if (changed.empty()) return false;
  if (display_.Show(picture_, changed, clock_.Wall())) synced_ = true;
  probe_.FramePresented();
  return true;
}

std::int64_t WindowHost::NextPictureChange() const {
  using pc::VideoTiming;
  const std::int64_t frame = VideoTiming::FrameAt(DisplayTime());
  std::int64_t next = kNever;
  if (picture_.Behind(machine_.vga())) next = frame + 1;  // a change not yet shown
  if (picture_.cursorBlinks())
    next = std::min(next, NextMultiple(frame, VideoTiming::kCursorBlinkFrames));
  if (picture_.textBlinks())
    next = std::min(next, NextMultiple(frame, VideoTiming::kCharBlinkFrames));
  return next == kNever ? kNever
                        : std::max({VideoTiming::FrameStart(next), nextPresentWall_, holdUntil_});
}

}  // namespace window
