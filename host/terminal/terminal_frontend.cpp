#include "host/terminal/terminal_frontend.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/screenshot.h"
#include "host/terminal/room_message.h"
#include "platform/runtime.h"

namespace terminal {

namespace {

// Kitty keyboard protocol flags, synchronized output (DECRQM 2026), then primary device
// attributes, which every terminal answers and so marks the end of the answers.
constexpr std::string_view kQueries = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

// Keys that end the program while it waits for a larger terminal.
bool QuitsTheRoomWait(const pc::KeyStroke& key) {
  return !key.ctrlBreak && (key.character == 27 || key.character == 'q' || key.character == 'Q' ||
                            key.character == 3);
}

}  // namespace

FrontendSettings SettingsFromEnvironment(int escapeWaitMs) {
  FrontendSettings settings;
  settings.escapeWaitMicroseconds = std::int64_t{escapeWaitMs} * 1000;
  const char* term = std::getenv("TERM");
  settings.colours = ColourModeFrom(std::getenv("COLORTERM"), term);
  const std::string_view name = term != nullptr ? term : "";
  // The Linux console prints what it does not understand of these.
  const bool console = name == "linux" || name == "dumb";
  settings.queries = !console;
  settings.cursorShapes = !console;
  return settings;
}

TerminalFrontend::TerminalFrontend(pc::Machine& machine, TerminalSession& session,
                                   const FrontendSettings& settings)
    : machine_(machine),
      session_(session),
      settings_(settings),
      decoder_(settings.escapeWaitMicroseconds),
      encoder_(settings.colours) {
  encoder_.SetCursorShapes(settings.cursorShapes);
  if (settings.cursorShapes) session_.CursorShapeSet();
}

void TerminalFrontend::Start() {
  if (settings_.queries) {
    session_.Write(kQueries);
    answersPending_ = true;
  }
  Relayout();
}

void TerminalFrontend::Finish(host::Outcome& outcome) {
  constexpr std::int64_t kAnswerWait = 300'000;
  const std::int64_t until = Wall() + kAnswerWait;
  dropKeys_ = true;
  while (answersPending_ && !session_.HungUp() && Wall() < until) {
    session_.Wait(until - Wall());
    ReadInput();
  }
  session_.Restore();
  // A terminal that has gone, or did not take the way back, would not take the last words.
  if (session_.HungUp() || !session_.TookRestoreText()) outcome.outputLost = true;
  for (const std::string& line : screenshotLines_)
    std::fprintf(stderr, "korvan: %s\n", line.c_str());
}

void TerminalFrontend::TakeScreenshot() {
  const std::string name =
      host::SaveScreenshot(machine_.vga(), pc::VideoTiming::DisplayTime(machine_.Now(), Wall()));
  // Said once the terminal is given back: the alternate screen hides standard error.
  screenshotLines_.push_back(name.empty() ? "cannot write a screenshot in the current directory"
                                          : "saved " + name);
}

void TerminalFrontend::Turn(pc::Machine& machine, pc::PollKind kind) {
  if (kind != pc::PollKind::KeyFound) PresentAfterKey(kind != pc::PollKind::PortRead);
  // While the program runs ahead of the wall clock, its sleeps take the input; a long file
  // read spends no program time but must still see signals.
  if ((machine.Now() >= nextService_ && Wall() >= nextServiceWall_) ||
      kind == pc::PollKind::FileRead)
    Service();
  waitingForKey_ = kind == pc::PollKind::KeyWait && machine.NoKeysWaiting();
}

void TerminalFrontend::SleepUntil(std::int64_t wallMicroseconds) {
  PresentAfterKey(true);
  keyArrived_ = false;
  for (;;) {
    Service();
    // A key ends the sleep: the clock decides whether the program runs on to take it.
    if (keyArrived_) return;
    // Keys taken since the last turn end a wait for one.
    const bool idle = waitingForKey_ && machine_.NoKeysWaiting();
    const std::int64_t now = Wall();
    if (!idle && now >= wallMicroseconds) return;
    const std::int64_t wake = idle ? NextWake() : std::min(wallMicroseconds, NextWake());
    session_.Wait(wake == kNoDeadline ? -1 : std::max<std::int64_t>(wake - now, 100));
  }
}

void TerminalFrontend::Service() {
  nextService_ = machine_.Now() + kServiceInterval;
  nextServiceWall_ = Wall() + kServiceInterval;
  CheckSignals();
  ReadInput();
  PresentIfDue();
}

void TerminalFrontend::ThrowIfStopped() const {
  if (const int number = TerminalSession::StopSignal(); number != 0)
    throw pc::HostStop{128 + number, "", true};
  if (session_.HungUp()) throw pc::HostStop{128 + SIGHUP, "", true};
  if (quitRequested_) throw pc::HostStop{0, "", true};
}

bool TerminalFrontend::TakeJobControl() {
  bool again = false;
  if (TerminalSession::TakeSuspendRequest()) {
    session_.Suspend();
    TerminalSession::TakeContinued();
    again = true;
  }
  if (TerminalSession::TakeContinued()) {
    session_.Resume();
    again = true;
  }
  return again;
}

void TerminalFrontend::CheckSignals() {
  ThrowIfStopped();
  const bool resumed = TakeJobControl();
  if (TerminalSession::TakeResized() || resumed) Relayout();
}

void TerminalFrontend::ReadInput() {
  char buffer[1024];
  const std::int64_t now = Wall();
  for (;;) {
    const std::size_t n = session_.Read(buffer, sizeof buffer);
    if (n == 0) break;
    decoder_.Feed(std::string_view(buffer, n), now, events_);
    if (n < sizeof buffer) break;
  }
  decoder_.Expire(now, events_);
  HandleEvents();
}

void TerminalFrontend::HandleEvents() {
  for (const InputEvent& event : events_) {
    switch (event.kind) {
      case InputEvent::Kind::Key:
        if (waitingForRoom_) {
          if (QuitsTheRoomWait(event.key)) quitRequested_ = true;
        } else if (event.key == kScreenshotKey) {
          TakeScreenshot();
        } else if (!dropKeys_) {
          machine_.QueueKey(event.key);
          keyArrived_ = true;
        }
        break;
      case InputEvent::Kind::KittyFlags:
        if (!kittyKeys_) {
          session_.PushKittyKeys();
          kittyKeys_ = true;
        }
        break;
      case InputEvent::Kind::SyncOutputMode:
        if (event.value == 1 || event.value == 2) encoder_.SetSynchronized(true);
        break;
      case InputEvent::Kind::DeviceAttributes:
        answersPending_ = false;
        break;
    }
  }
  events_.clear();
}

void TerminalFrontend::PresentIfDue() {
  const std::int64_t frame =
      pc::VideoTiming::FrameAt(pc::VideoTiming::DisplayTime(machine_.Now(), Wall()));
  if (frame <= lastFrame_) return;
  const pc::VgaAdapter& vga = machine_.vga();
  const bool blinkOn = pc::VideoTiming::CharBlinkOn(frame);
  const bool changed = vga.changes() != lastChanges_;
  if (!redraw_ && !changed && !(picture_.anyBlinking && blinkOn != lastBlinkOn_)) return;
  Present(frame);
}

void TerminalFrontend::PresentAfterKey(bool programWaits) {
  if (machine_.KeysRead() != keysSeen_) {
    keysSeen_ = machine_.KeysRead();
    afterKey_ = true;
  }
  if (!afterKey_) return;
  if (programWaits) afterKey_ = false;
  if (machine_.vga().changes() == lastChanges_ || dropKeys_) return;
  Present(pc::VideoTiming::FrameAt(pc::VideoTiming::DisplayTime(machine_.Now(), Wall())));
}

void TerminalFrontend::Present(std::int64_t frame) {
  const pc::VgaAdapter& vga = machine_.vga();
  if (vga.changes() != lastChanges_ || redraw_) glyphs_.Update(vga);
  BuildPicture(vga, glyphs_, frame, picture_);
  output_.clear();
  encoder_.Encode(picture_, output_);
  if (!output_.empty()) session_.Write(output_);
  lastFrame_ = frame;
  lastChanges_ = vga.changes();
  lastBlinkOn_ = pc::VideoTiming::CharBlinkOn(frame);
  redraw_ = false;
}

std::int64_t TerminalFrontend::NextWake() const {
  std::int64_t wake = Frontend::kNoDeadline;
  if (redraw_ || machine_.vga().changes() != lastChanges_)
    wake = pc::VideoTiming::FrameStart(lastFrame_ + 1);
  if (picture_.anyBlinking) {
    const std::int64_t flip =
        (lastFrame_ / pc::VideoTiming::kCharBlinkFrames + 1) * pc::VideoTiming::kCharBlinkFrames;
    wake = std::min(wake, pc::VideoTiming::FrameStart(flip));
  }
  if (const auto deadline = decoder_.Deadline()) wake = std::min(wake, *deadline);
  return wake;
}

void TerminalFrontend::Relayout() {
  WaitForRoom();
  const TerminalSize size = session_.Size();
  session_.Write(kClear);
  encoder_.SetOrigin((size.rows - kRows) / 2, (size.columns - kColumns) / 2);
  redraw_ = true;
}

void TerminalFrontend::WaitForRoom() {
  TerminalSize shown{-1, -1};
  waitingForRoom_ = true;
  for (;;) {
    ThrowIfStopped();
    if (TakeJobControl()) shown = {-1, -1};
    TerminalSession::TakeResized();
    const TerminalSize size = session_.Size();
    if (size.columns >= kColumns && size.rows >= kRows) break;
    if (size.columns != shown.columns || size.rows != shown.rows) {
      ShowRoomMessage(size);
      shown = size;
    }
    const auto deadline = decoder_.Deadline();
    session_.Wait(deadline ? std::max<std::int64_t>(*deadline - Wall(), 100) : -1);
    ReadInput();
  }
  waitingForRoom_ = false;
}

void TerminalFrontend::ShowRoomMessage(TerminalSize size) {
  // Each line placed on its own row: nothing is written past the last row, so nothing
  // scrolls.
  std::string out = std::string(kClear) + "\x1b[?25l";
  int row = 1;
  for (const std::string& line : RoomMessage(size.columns, size.rows))
    out += "\x1b[" + std::to_string(row++) + ";1H" + line;
  session_.Write(out);
  encoder_.Forget();
}

}  // namespace terminal
