#include "host/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "host/web/dom_keys.h"
#include "platform/cp437.h"
#include "platform/runtime.h"
#include "platform/vga.h"

// The page's side (web/page.js): its event queue, the canvas and the "read again" control.
// A page event is a kind and, for keys, KeyboardEvent.code, the modifiers as keys::mods bits,
// and the character the key typed (0 if none).
EM_JS(int, korvan_next_event, (char* code, int codeSize, int* modifiers, int* typed),
      { return Module.korvanPage.nextEvent(code, codeSize, modifiers, typed); });
// A frame as RGBA bytes, of which [left, right) x [top, bottom) changed since the one before.
EM_JS(void, korvan_frame_ready,
      (const std::uint8_t* rgba, int left, int top, int right, int bottom),
      { Module.korvanPage.frameReady(rgba, left, top, right, bottom); });
EM_JS(void, korvan_ended, (), { Module.korvanPage.ended(); });
EM_ASYNC_JS(void, korvan_wait, (double milliseconds),
            { await Module.korvanPage.wait(milliseconds); });

namespace web {

namespace {

constexpr std::int64_t kNever = keys::Typematic::kNever;

// The page's event kinds.
constexpr int kEventNone = 0;
constexpr int kEventKeyDown = 1;
constexpr int kEventKeyUp = 2;
constexpr int kEventFocusLost = 3;
constexpr int kEventReadAgain = 4;
constexpr int kEventView = 5;

std::int64_t NextMultiple(std::int64_t frame, std::int64_t period) {
  return (frame / period + 1) * period;
}

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

}  // namespace

WebFrontend::WebFrontend(pc::Machine& machine)
    : machine_(machine),
      clock_(machine.clock()),
      rgba_(std::size_t{render::kFrameWidth} * render::kFrameHeight * 4, 0xFF) {}

void WebFrontend::Start() {
  running_ = true;
  PresentIfDue();
}

void WebFrontend::Turn(pc::Machine& machine, pc::PollKind kind) {
  lastKind_ = kind;
  const std::int64_t now = machine.Now();
  if (now < nextPump_) return;
  nextPump_ = now + kPumpMicroseconds;
  Pump();
  // A program that never sleeps still leaves the browser its turn.
  if (clock_.Wall() - lastYield_ > kLongestBusyMicroseconds) Wait(0);
}

void WebFrontend::SleepUntil(std::int64_t wallMicroseconds) {
  keyArrived_ = false;
  for (;;) {
    Pump();
    // A key ends any sleep: the program runs on to take it.
    if (keyArrived_) return;
    const std::int64_t wall = clock_.Wall();
    // A program waiting for a key has nothing to do until one comes: it may sleep past its
    // time (the clock catches up when it resumes).
    const bool waitingForKey = lastKind_ == pc::PollKind::KeyWait && machine_.NoKeysWaiting();
    if (!waitingForKey && wall >= wallMicroseconds) return;
    std::int64_t wake = std::min(NextPictureChange(), typematic_.NextRepeat());
    if (!waitingForKey) wake = std::min(wake, wallMicroseconds);
    Wait(wake == kNever ? -1 : std::max<std::int64_t>(wake - wall, 0));
  }
}

void WebFrontend::Finish(host::Outcome&) {
  running_ = false;
  if (viewRequested_) return;
  korvan_ended();
  while (!restartRequested_ && !viewRequested_) {
    Pump();
    const std::int64_t wake = NextPictureChange();
    Wait(wake == kNever ? -1 : std::max<std::int64_t>(wake - clock_.Wall(), 0));
  }
}

void WebFrontend::Pump() {
  TakeEvents();
  RepeatHeldKey();
  PresentIfDue();
}

void WebFrontend::TakeEvents() {
  char code[32];
  int modifiers = 0, typed = 0;
  for (;;) {
    const int kind = korvan_next_event(code, sizeof code, &modifiers, &typed);
    if (kind == kEventNone) break;
    const keys::PhysicalKey key = PhysicalKeyOfCode(code);
    switch (kind) {
      case kEventKeyDown: {
        // What the layout calls the key: its character, in lower case for letters.
        char32_t character = static_cast<char32_t>(typed);
        if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
        KeyDown({key, character, static_cast<std::uint16_t>(modifiers)},
                static_cast<char32_t>(typed));
        break;
      }
      case kEventKeyUp:
        typematic_.Release(key);
        break;
      case kEventFocusLost:
        typematic_.ReleaseAll();
        break;
      case kEventReadAgain:
        restartRequested_ = true;
        break;
      case kEventView:
        viewRequested_ = true;
        // A running program is switched off for the viewer's run.
        if (running_) throw pc::HostStop{0, "", false};
        break;
      default:
        break;
    }
  }
}

void WebFrontend::KeyDown(const keys::KeyPress& press, char32_t typed) {
  const keys::KeyMapping mapping = keys::MapKeyPress(press);
  std::optional<pc::KeyStroke> stroke;
  switch (mapping.action) {
    case keys::KeyAction::None:
    case keys::KeyAction::ToggleFullscreen:  // the page's own
    case keys::KeyAction::Screenshot:
      break;
    case keys::KeyAction::Stroke:
      stroke = mapping.stroke;
      break;
    case keys::KeyAction::Text:
      if (typed != 0) stroke = keys::StrokeForText(Utf8Of(typed), press.key);
      break;
    case keys::KeyAction::TextOrAlt:
      if (typed != 0 && !keys::TextIsPlainKey(Utf8Of(typed), press)) {
        stroke = keys::StrokeForText(Utf8Of(typed), press.key);
      } else {
        stroke = mapping.stroke;
      }
      break;
  }
  if (!stroke) return;
  Queue(*stroke);
  typematic_.Press(press.key, *stroke, clock_.Wall());
}

void WebFrontend::Queue(const pc::KeyStroke& stroke) {
  machine_.QueueKey(stroke);
  keyArrived_ = true;
}

void WebFrontend::RepeatHeldKey() {
  const std::optional<pc::KeyStroke> stroke = typematic_.Take(clock_.Wall());
  // A repeat waits for the program to take the previous key, so letting go of a key never
  // leaves a backlog of repeats behind.
  if (stroke && machine_.NoKeysWaiting()) Queue(*stroke);
}

void WebFrontend::PresentIfDue() {
  const std::int64_t time = pc::VideoTiming::DisplayTime(machine_.Now(), clock_.Wall());
  const std::int64_t frame = pc::VideoTiming::FrameAt(time);
  if (frame == shownFrame_) return;
  shownFrame_ = frame;
  const render::Damage changed = picture_.Update(machine_.vga(), time);
  if (changed.empty()) return;
  // Only the changed pixels are coloured again; the page takes the rows they lie in.
  const std::uint8_t* numbers = picture_.numbers();
  const render::TextColours& colours = picture_.colours();
  for (const render::Rect& area : changed)
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const std::size_t i =
            static_cast<std::size_t>(y) * render::kFrameWidth + static_cast<std::size_t>(x);
        const std::uint32_t colour = colours[numbers[i]];
        rgba_[4 * i] = static_cast<std::uint8_t>(colour >> 16);
        rgba_[4 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
        rgba_[4 * i + 2] = static_cast<std::uint8_t>(colour);
      }
  const render::Rect bounds = render::Bounds(changed);
  korvan_frame_ready(rgba_.data(), bounds.left, bounds.top, bounds.right, bounds.bottom);
}

std::int64_t WebFrontend::NextPictureChange() const {
  using pc::VideoTiming;
  std::int64_t next = kNever;
  if (picture_.Behind(machine_.vga())) next = shownFrame_ + 1;  // a change not yet shown
  if (picture_.cursorBlinks())
    next = std::min(next, NextMultiple(shownFrame_, VideoTiming::kCursorBlinkFrames));
  if (picture_.textBlinks())
    next = std::min(next, NextMultiple(shownFrame_, VideoTiming::kCharBlinkFrames));
  return next == kNever ? kNever : VideoTiming::FrameStart(next);
}

void WebFrontend::Wait(std::int64_t microseconds) {
  korvan_wait(microseconds < 0 ? -1.0 : static_cast<double>(microseconds) / 1000.0);
  lastYield_ = clock_.Wall();
}

}  // namespace web
