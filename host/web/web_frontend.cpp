// SPDX-License-Identifier: MIT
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
// A frame as RGBA bytes, pictureWidth x 400 (720, or 640 in 8-dot characters), of which
// [left, right) x [top, bottom) changed since the one before; and the view, width x height,
// with its changed rectangle; and whether the picture asks for square pixels (the page then
// shapes the view as the picture).
EM_JS(void, korvan_frame_ready,
      (const std::uint8_t* rgba, int left, int top, int right, int bottom,
       const std::uint32_t* view, int width, int height, int viewLeft, int viewTop, int viewRight,
       int viewBottom, int pictureWidth, int squarePixels),
      {
        Module.korvanPage.frameReady(rgba, left, top, right, bottom, view, width, height, viewLeft,
                                     viewTop, viewRight, viewBottom, pictureWidth, squarePixels);
      });
EM_JS(void, korvan_view_size, (int* width, int* height),
      { Module.korvanPage.viewSize(width, height); });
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
constexpr int kEventViewSize = 6;  // width and height in the modifier and character fields

// 0x00RRGGBB words to RGBA bytes, in place.
void ToRgba(std::uint32_t* pixels, int pitch, const render::Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t p = row[x];
      row[x] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
  }
}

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
  int width = 0, height = 0;
  korvan_view_size(&width, &height);
  ResizeView(width, height);
  PresentIfDue();
}

void WebFrontend::Turn(pc::Machine& machine, pc::PollKind kind) {
  lastKind_ = kind;
  if (kind != pc::PollKind::KeyFound) PresentAfterKey(kind != pc::PollKind::PortRead);
  const std::int64_t now = machine.Now();
  if (now < nextPump_) return;
  nextPump_ = now + kPumpMicroseconds;
  Pump();
  // A program that never sleeps still leaves the browser its turn.
  if (clock_.Wall() - lastYield_ > kLongestBusyMicroseconds) Wait(0);
}

void WebFrontend::SleepUntil(std::int64_t wallMicroseconds, pc::SleepReason why) {
  PresentAfterKey(true);
  keyArrived_ = false;
  if (why == pc::SleepReason::RunAhead) holdUntil_ = wallMicroseconds;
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
      case kEventViewSize:
        ResizeView(modifiers, typed);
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

std::int64_t WebFrontend::DisplayTime() const {
  return pc::VideoTiming::DisplayTime(machine_.Now(), clock_.Wall());
}

void WebFrontend::PresentIfDue() {
  const std::int64_t wall = clock_.Wall();
  const std::int64_t time = pc::VideoTiming::DisplayTime(machine_.Now(), wall);
  const std::int64_t frame = pc::VideoTiming::FrameAt(time);
  if (frame == shownFrame_ || wall < holdUntil_) return;
  // A look that found nothing changed leaves the frame open: what the program draws next in
  // it is handed over at once, not a frame later.
  if (Present(time)) shownFrame_ = frame;
}

void WebFrontend::PresentAfterKey(bool programWaits) {
  if (!afterKey_.Look(machine_.KeysRead(), programWaits)) return;
  if (!picture_.Behind(machine_.vga())) return;
  const std::int64_t time = DisplayTime();
  if (Present(time)) shownFrame_ = pc::VideoTiming::FrameAt(time);
}

bool WebFrontend::Present(std::int64_t time) {
  const render::Damage changed = picture_.Update(machine_.vga(), time);
  if (changed.empty()) return false;
  const int pictureWidth = picture_.screen().width();
  // A picture of another width: the view scaled from it afresh (the change is the whole frame).
  if (pictureWidth != scaler_.sourceWidth() && viewWidth_ > 0)
    scaler_.Configure(pictureWidth, viewWidth_, viewHeight_, /*smooth=*/true);
  // Only the changed pixels are coloured and scaled again.
  const std::uint8_t* numbers = picture_.numbers();
  const render::TextColours& colours = picture_.colours();
  render::Rect viewChanged{viewWidth_, viewHeight_, 0, 0};
  for (const render::Rect& area : changed) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth) +
                              static_cast<std::size_t>(x);
        const std::uint32_t colour = colours[numbers[i]];
        rgba_[4 * i] = static_cast<std::uint8_t>(colour >> 16);
        rgba_[4 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
        rgba_[4 * i + 2] = static_cast<std::uint8_t>(colour);
      }
    const render::Rect painted = PaintView(area);
    if (painted.empty()) continue;
    viewChanged = {std::min(viewChanged.left, painted.left), std::min(viewChanged.top, painted.top),
                   std::max(viewChanged.right, painted.right),
                   std::max(viewChanged.bottom, painted.bottom)};
  }
  const render::Rect bounds = render::Bounds(changed);
  korvan_frame_ready(rgba_.data(), bounds.left, bounds.top, bounds.right, bounds.bottom,
                     view_.data(), viewWidth_, viewHeight_, viewChanged.left, viewChanged.top,
                     viewChanged.right, viewChanged.bottom, pictureWidth,
                     picture_.squarePixels() ? 1 : 0);
  return true;
}

void WebFrontend::ResizeView(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  viewWidth_ = width;
  viewHeight_ = height;
  view_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
  const int pictureWidth = shownFrame_ < 0 ? render::kFrameWidth : picture_.screen().width();
  scaler_.Configure(pictureWidth, width, height, /*smooth=*/true);
  if (shownFrame_ < 0) return;  // the first frame paints it all
  const render::Rect painted = PaintView({0, 0, pictureWidth, render::kFrameHeight});
  korvan_frame_ready(rgba_.data(), 0, 0, 0, 0, view_.data(), viewWidth_, viewHeight_, painted.left,
                     painted.top, painted.right, painted.bottom, pictureWidth,
                     shownFrame_ >= 0 && picture_.squarePixels() ? 1 : 0);
}

render::Rect WebFrontend::PaintView(const render::Rect& area) {
  if (viewWidth_ == 0) return {};
  const render::Rect painted = scaler_.PictureArea(area);
  scaler_.Paint(picture_.numbers(), picture_.colours(), painted, view_.data(), viewWidth_);
  ToRgba(view_.data(), viewWidth_, painted);
  return painted;
}

std::int64_t WebFrontend::NextPictureChange() const {
  using pc::VideoTiming;
  const std::int64_t frame = VideoTiming::FrameAt(DisplayTime());
  std::int64_t next = kNever;
  if (picture_.Behind(machine_.vga())) next = frame + 1;  // a change not yet shown
  if (picture_.cursorBlinks())
    next = std::min(next, NextMultiple(frame, VideoTiming::kCursorBlinkFrames));
  if (picture_.textBlinks())
    next = std::min(next, NextMultiple(frame, VideoTiming::kCharBlinkFrames));
  return next == kNever ? kNever : std::max(VideoTiming::FrameStart(next), holdUntil_);
}

void WebFrontend::Wait(std::int64_t microseconds) {
  // Whole milliseconds, rounded up: a browser timer has no finer grain, and a wait cut short
  // would only come round again at once.
  korvan_wait(microseconds < 0 ? -1.0 : static_cast<double>((microseconds + 999) / 1000));
  lastYield_ = clock_.Wall();
}

}  // namespace web
