#include "host/terminal/terminal_frontend.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/runtime.h"

namespace terminal {

namespace {

// Kitty keyboard protocol flags, synchronized output (DECRQM 2026), then primary device
// attributes, which every terminal answers and so marks the end of the answers.
constexpr std::string_view kQueries = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr std::string_view kKittyDisambiguate = "\x1b[>1u";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

// Words of `text` in lines of at most `width` characters, joined by CR LF.
std::string Wrap(std::string_view text, int width) {
  std::string out, line;
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, std::min(end - pos, limit));
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      out += line + "\r\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    pos = end + 1;
  }
  return out + line;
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

void TerminalFrontend::Finish(host::Outcome&) {
  constexpr std::int64_t kAnswerWait = 300'000;
  const std::int64_t until = Wall() + kAnswerWait;
  dropKeys_ = true;
  while (answersPending_ && Wall() < until) {
    session_.Wait(until - Wall());
    ReadInput();
  }
  session_.Restore();
}

void TerminalFrontend::Turn(pc::Machine& machine, pc::PollKind kind) {
  if (kind != pc::PollKind::KeyFound) PresentAfterKey(kind != pc::PollKind::PortRead);
  // While the program runs ahead of the wall clock, its sleeps take the input.
  if (machine.Now() >= nextService_ && Wall() >= nextServiceWall_) Service();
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

void TerminalFrontend::CheckSignals() {
  if (const int number = TerminalSession::StopSignal(); number != 0)
    throw pc::HostStop{128 + number, "", true};
  if (TerminalSession::TakeResized()) Relayout();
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
        if (!dropKeys_) {
          machine_.QueueKey(event.key);
          keyArrived_ = true;
        }
        break;
      case InputEvent::Kind::KittyFlags:
        if (!kittyKeys_) {
          session_.Write(kKittyDisambiguate);
          session_.KittyKeysPushed();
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
  dropKeys_ = true;
  for (;;) {
    if (const int number = TerminalSession::StopSignal(); number != 0) {
      dropKeys_ = false;
      throw pc::HostStop{128 + number, "", true};
    }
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
  dropKeys_ = false;
}

void TerminalFrontend::ShowRoomMessage(TerminalSize size) {
  const std::string text = "Please make the terminal larger: KoRVaN needs 80x25, this one is " +
                           std::to_string(size.columns) + "x" + std::to_string(size.rows) + ".";
  session_.Write(std::string(kClear) + "\x1b[H\x1b[?25l" + Wrap(text, size.columns));
  encoder_.Forget();
}

}  // namespace terminal
