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

// The page's event kinds.
constexpr int kEventNone = 0;
constexpr int kEventKeyDown = 1;
constexpr int kEventKeyUp = 2;
constexpr int kEventFocusLost = 3;
constexpr int kEventReadAgain = 4;
constexpr int kEventView = 5;
constexpr int kEventViewSize = 6;  // width and height in the modifier and character fields
constexpr int kEventHidden = 7;    // 1 in the modifier field: the page is hidden; 0: shown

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

std::string Utf8Of(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

}  // namespace

WebFrontend::WebFrontend(pc::Machine& machine)
    : machine_(machine),
      clock_(machine.clock()),
      rgba_(std::size_t{render::kFrameWidth} * render::kFrameHeight * 4, 0xFF),
      pacer_(machine, *this) {}

void WebFrontend::Start() {
  running_ = true;
  int width = 0, height = 0;
  korvan_view_size(&width, &height);
  ResizeView(width, height);
  pacer_.PresentNow();
}

void WebFrontend::Finish(host::Outcome&) {
  running_ = false;
  if (viewRequested_) return;
  korvan_ended();
  while (!restartRequested_ && !viewRequested_) pacer_.Rest();
}

void WebFrontend::TakeInput() {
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
        pacer_.ReleaseKey(key);
        break;
      case kEventFocusLost:
        pacer_.ReleaseKeys();
        break;
      case kEventReadAgain:
        restartRequested_ = true;
        break;
      case kEventViewSize:
        ResizeView(modifiers, typed);
        break;
      case kEventHidden:
        hidden_ = modifiers != 0;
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
  // A program that never sleeps still leaves the browser its turn.
  if (clock_.Wall() - lastYield_ > kLongestBusyMicroseconds) Wait(0);
}

void WebFrontend::WaitForInput(std::int64_t until) {
  Wait(until == host::kNever ? -1 : std::max<std::int64_t>(until - clock_.Wall(), 0));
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
  if (stroke) pacer_.PressKey(press.key, *stroke);
}

std::int64_t WebFrontend::NextOwnChange(std::int64_t frame) const {
  const std::int64_t next = hidden_ ? -1 : picture_.NextOwnChange(frame);
  return next < 0 ? host::kNever : next;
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
  handedOver_ = true;
  return true;
}

void WebFrontend::ResizeView(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  viewWidth_ = width;
  viewHeight_ = height;
  view_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
  const int pictureWidth = !handedOver_ ? render::kFrameWidth : picture_.screen().width();
  scaler_.Configure(pictureWidth, width, height, /*smooth=*/true);
  if (!handedOver_) return;  // the first frame paints it all
  const render::Rect painted = PaintView({0, 0, pictureWidth, render::kFrameHeight});
  korvan_frame_ready(rgba_.data(), 0, 0, 0, 0, view_.data(), viewWidth_, viewHeight_, painted.left,
                     painted.top, painted.right, painted.bottom, pictureWidth,
                     handedOver_ && picture_.squarePixels() ? 1 : 0);
}

render::Rect WebFrontend::PaintView(const render::Rect& area) {
  if (viewWidth_ == 0) return {};
  const render::Rect painted = scaler_.PictureArea(area);
  scaler_.Paint(picture_.numbers(), picture_.colours(), painted, view_.data(), viewWidth_);
  ToRgba(view_.data(), viewWidth_, painted);
  return painted;
}

void WebFrontend::Wait(std::int64_t microseconds) {
  // Whole milliseconds, rounded up: a browser timer has no finer grain, and a wait cut short
  // would only come round again at once.
  korvan_wait(microseconds < 0 ? -1.0 : static_cast<double>((microseconds + 999) / 1000));
  lastYield_ = clock_.Wall();
}

}  // namespace web
