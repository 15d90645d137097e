// SPDX-License-Identifier: MIT
#include "host/terminal/terminal_frontend.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/pictures_folder.h"
#include "host/screenshot.h"
#include "host/terminal/notice_line.h"
#include "host/terminal/picture.h"
#include "host/terminal/room_message.h"
#include "host/terminal/terminal_type.h"
#include "platform/runtime.h"

namespace terminal {

namespace {

// The colours are reset before the clear because many terminals fill cleared cells with the
// background in force.
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

// Keys that end the program while it waits for a larger terminal.
bool QuitsTheRoomWait(const pc::KeyStroke& key) {
  // 27 is Esc and 3 is Ctrl+C, as the room message promises.
  return !key.ctrlBreak && (key.character == 27 || key.character == 'q' || key.character == 'Q' ||
                            key.character == 3);
}

}  // namespace

FrontendSettings SettingsFromEnvironment(int escapeWaitMs) {
  FrontendSettings settings;
  // Widened before the multiplication, so that a long wait in milliseconds does not overflow int.
  settings.escapeWaitMicroseconds = std::int64_t{escapeWaitMs} * 1000;
  const char* term = std::getenv("TERM");
  const char* colorterm = std::getenv("COLORTERM");
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  settings.term = term != nullptr ? term : "";
  settings.colorterm = colorterm != nullptr ? colorterm : "";
  const TerminalType type = LookUpTerminalType(term);
  settings.cursorAddressing = type.cursorAddressing;
  settings.terminfoColours = type.colours;
  const std::string_view name = settings.term;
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
      pacer_(machine, *this) {
  if (settings.cursorShapes) session_.CursorShapeSet();
}

void TerminalFrontend::Start() {
  // Graphics asked for by name need the sizes even where TERM says not to ask.
  if (settings_.queries || settings_.output == host::TerminalOutput::Sixel ||
      settings_.output == host::TerminalOutput::Kitty)
    AwaitAnswers(kStartQueries);
  // The order matters from here: the answers must be in before the cell size and the output are
  // chosen from them, and path_ must exist before Relayout, which uses it without a check. While
  // the answers are awaited path_ is still null, which is why the input code tests it.
  const TerminalSize size = session_.Size();
  std::string cellNote;
  const bool cellKnown = CellSizeOf(answers_, size, &cellNote).width > 0;
  const OutputChoice choice =
      ChooseOutput(settings_.output, answers_, cellKnown, settings_.colorterm.c_str(),
                   settings_.term.c_str(), settings_.terminfoColours);
  path_ = MakeOutputPath(choice, settings_.cursorShapes);
  // An answer read while path_ was null is applied here; a later one is applied in HandleEvents.
  path_->SetSynchronized(answers_.synchronizedOutput);
  graphics_ = choice.kind != OutputKind::Text;
  if (graphics_) session_.GraphicsDrawn(choice.kind == OutputKind::Kitty);
  // Answers not believed are said once the terminal is given back.
  for (const std::string& note : answers_.notes) Note(note);
  if (!cellNote.empty()) Note(cellNote + (graphics_ ? "" : ", so the picture is text"));
  Relayout();
}

void TerminalFrontend::Note(const std::string& line) {
  // Relayout passes the same notes again at each layout, so a line already kept is not added
  // twice.
  if (std::find(closingLines_.begin(), closingLines_.end(), line) == closingLines_.end())
    closingLines_.push_back(line);
}

void TerminalFrontend::AwaitAnswers(std::string_view queries) {
  // Answers come within a round trip; a terminal that gives none costs this wait once.
  constexpr std::int64_t kAnswerWait = 1'000'000;
  session_.Write(queries);
  answersPending_ = true;
  const std::int64_t until = Wall() + kAnswerWait;
  decoder_.ExpectAnswers(until);
  // Ends at the device attributes answer, which clears answersPending_ in HandleEvents, or when
  // the time is up. Keys typed meanwhile go through ReadInput as usual, and a stop signal still
  // gets out at once.
  while (answersPending_ && Wall() < until) {
    ThrowIfStopped();
    session_.Wait(until - Wall());
    ReadInput();
  }
}

void TerminalFrontend::Finish(host::Outcome& outcome) {
  constexpr std::int64_t kAnswerWait = 300'000;
  const std::int64_t until = Wall() + kAnswerWait;
  // Answers still on their way are read here, so that they do not reach the shell as typed text
  // once the terminal is given back. Keys read along with them no longer go to the machine.
  dropKeys_ = true;
  while (answersPending_ && !session_.HungUp() && Wall() < until) {
    session_.Wait(until - Wall());
    ReadInput();
  }
  // Before the closing lines are printed, as the alternate screen would hide them.
  session_.Restore();
  // A terminal that has gone, or did not take the way back, would not take the last words.
  if (session_.HungUp() || !session_.TookRestoreText()) outcome.outputLost = true;
  for (const std::string& line : closingLines_) std::fprintf(stderr, "korvan: %s\n", line.c_str());
}

void TerminalFrontend::TakeScreenshot() {
  const host::Screenshot shot =
      host::SaveScreenshot(machine_.vga(), pacer_.DisplayTime(),
                           host::PicturesFolder(host::UserFoldersFromEnvironment()));
  // Told at once on the bottom row when the picture leaves it free, and again once the
  // terminal is given back (the alternate screen hides standard error).
  closingLines_.push_back(shot.notice);
  notice_ = "korvan: " + shot.notice;
  noticeUntil_ = Wall() + kNoticeMicroseconds;
  ShowNotice();
}

void TerminalFrontend::ShowNotice() {
  if (notice_.empty() || !path_) return;
  const TerminalSize size = session_.Size();
  // EndRow is the first row below the picture. With 25 rows, an EndRow of 24 leaves row 24 free;
  // at 25 there is no room, and noticeRow_ stays -1 so that nothing is drawn or cleared later.
  noticeRow_ = path_->EndRow() < size.rows ? size.rows - 1 : -1;
  if (noticeRow_ >= 0) session_.Write(NoticeLine(noticeRow_, size.columns, notice_));
}

void TerminalFrontend::EndNoticeIfDue() {
  if (notice_.empty() || Wall() < noticeUntil_) return;
  if (noticeRow_ >= 0) session_.Write(ClearedLine(noticeRow_));
  notice_.clear();
  noticeRow_ = -1;
}

void TerminalFrontend::TakeInput() {
  CheckSignals();
  ReadInput();
  EndNoticeIfDue();
}

void TerminalFrontend::WaitForInput(std::int64_t until) {
  // -1 stands for no time limit, so a deadline already past must not come out negative; it becomes
  // a wait of 100 microseconds.
  session_.Wait(until == host::kNever ? -1 : std::max<std::int64_t>(until - Wall(), 100));
}

// The earlier of two times: when the decoder must settle input it holds back, and when the notice
// is to be cleared. Without the second a notice could stay until the next key.
std::int64_t TerminalFrontend::InputDeadline() const {
  const auto deadline = decoder_.Deadline();
  std::int64_t wake = deadline ? *deadline : host::kNever;
  if (!notice_.empty()) wake = std::min(wake, noticeUntil_);
  return wake;
}

void TerminalFrontend::ThrowIfStopped() const {
  // Exit codes follow the shell's custom of 128 plus the signal number, so SIGTERM (15) gives 143.
  // Leaving by a key in the room wait gives 0.
  if (const int number = TerminalSession::StopSignal(); number != 0)
    throw pc::HostStop{128 + number, "", true};
  if (session_.HungUp()) throw pc::HostStop{128 + SIGHUP, "", true};
  if (quitRequested_) throw pc::HostStop{0, "", true};
}

bool TerminalFrontend::TakeJobControl() {
  bool again = false;
  if (TerminalSession::TakeSuspendRequest()) {
    session_.Suspend();
    // Uses up the continue request that belongs to this stop, so that the block below does not
    // resume a second time. That block is for a continue without a suspend request taken here.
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
  // Both requests are taken before either is tested: joined in one || the second could be skipped
  // and cause another layout later.
  const bool resumed = TakeJobControl();
  const bool resized = TerminalSession::TakeResized();
  if (resized) sizesStale_ = true;
  if (resized || resumed) Relayout();
}

void TerminalFrontend::ReadInput() {
  char buffer[1024];
  // One time for the whole batch, so that the bytes and the expiry below are measured against the
  // same moment.
  const std::int64_t now = Wall();
  for (;;) {
    const std::size_t n = session_.Read(buffer, sizeof buffer);
    if (n == 0) break;
    decoder_.Feed(std::string_view(buffer, n), now, events_);
    if (n < sizeof buffer) break;
  }
  // Runs even when nothing was read: input the decoder has held past its deadline, such as a lone
  // Esc, is handed out here.
  decoder_.Expire(now, events_);
  HandleEvents();
}

void TerminalFrontend::HandleEvents() {
  for (const InputEvent& event : events_) {
    // Before the switch, as the case for SyncOutputMode reads the field that this may just have
    // set.
    answers_.Take(event);
    switch (event.kind) {
      case InputEvent::Kind::Key:
        if (waitingForRoom_) {
          if (QuitsTheRoomWait(event.key)) quitRequested_ = true;
        } else if (event.key == kScreenshotKey) {
          TakeScreenshot();
        } else if (!dropKeys_) {
          pacer_.Type(event.key);
        }
        break;
      case InputEvent::Kind::KittyFlags:
        // The terminal keeps these modes on a stack, so a repeated answer must not push a second
        // entry.
        if (!kittyKeys_) {
          session_.PushKittyKeys();
          kittyKeys_ = true;
        }
        break;
      case InputEvent::Kind::SyncOutputMode:
        if (path_ && answers_.synchronizedOutput) path_->SetSynchronized(true);
        break;
      case InputEvent::Kind::DeviceAttributes:
        answersPending_ = false;
        break;
      default:  // answers kept in answers_ for the choice of output and its layout
        break;
    }
  }
  events_.clear();
}

bool TerminalFrontend::Behind() const {
  return path_ && (redraw_ || shown_.Differs(machine_.vga()));
}

std::int64_t TerminalFrontend::NextOwnChange(std::int64_t frame) const {
  const std::int64_t next = path_ ? path_->NextOwnChange(frame) : -1;
  return next < 0 ? host::kNever : next;
}

bool TerminalFrontend::Present(std::int64_t time) {
  const pc::VgaAdapter& vga = machine_.vga();
  output_.clear();
  path_->Encode(vga, pc::VideoTiming::FrameAt(time), vga.changes() != lastChanges_ || redraw_,
                output_);
  // Recorded even when Encode gave no bytes: a change in the adapter that alters nothing visible
  // would otherwise leave Behind true.
  lastChanges_ = vga.changes();
  shown_.Take(vga);
  redraw_ = false;
  if (output_.empty()) return false;
  session_.Write(output_);
  return true;
}

// Waits for room first, so that the sizes read afterwards are those of a terminal large enough.
// Then it refreshes stale graphics sizes, clears the screen and lays the picture out; redraw_
// makes the next Present send it.
void TerminalFrontend::Relayout() {
  WaitForRoom();
  // Only a resize makes the sizes stale, so coming back from a suspend alone does not cost a round
  // trip.
  if (graphics_ && sizesStale_) {
    answers_.ForgetSizes();
    AwaitAnswers(kResizeQueries);
  }
  sizesStale_ = false;
  const TerminalSize size = session_.Size();
  std::string clear;
  path_->Erase(clear);
  session_.Write(clear.append(kClear));
  for (const std::string& note : answers_.notes) Note(note);
  std::string cellNote;
  const CellPixels cell = CellSizeOf(answers_, size, &cellNote);
  if (graphics_ && !cellNote.empty()) Note(cellNote);
  path_->Layout({size, cell, answers_.sixelWidth, answers_.sixelHeight});
  redraw_ = true;
  // The clear has wiped a notice still due, and the bottom row may have moved.
  ShowNotice();
}

void TerminalFrontend::WaitForRoom() {
  // No real size equals this, so the message is shown on the first round, and again after a
  // suspend, when the screen can no longer be relied on.
  TerminalSize shown{-1, -1};
  waitingForRoom_ = true;
  for (;;) {
    ThrowIfStopped();
    if (TakeJobControl()) shown = {-1, -1};
    // The request is used up here and CheckSignals will not see it, so the stale sizes must be
    // noted for Relayout.
    if (TerminalSession::TakeResized()) sizesStale_ = true;
    const TerminalSize size = session_.Size();
    if (size.columns >= kColumns && size.rows >= kRows) break;
    if (size.columns != shown.columns || size.rows != shown.rows) {
      ShowRoomMessage(size);
      shown = size;
    }
    // A lone Esc could be the start of a sequence, and the decoder holds it until its deadline.
    // Waiting without a limit would leave that Esc unanswered until another key came.
    const auto deadline = decoder_.Deadline();
    session_.Wait(deadline ? std::max<std::int64_t>(*deadline - Wall(), 100) : -1);
    ReadInput();
  }
  waitingForRoom_ = false;
}

void TerminalFrontend::ShowRoomMessage(TerminalSize size) {
  // Each line placed on its own row: nothing is written past the last row, so nothing
  // scrolls.
  std::string out;
  path_->Erase(out);
  out.append(kClear).append("\x1b[?25l");
  // Terminal rows count from 1. When no wording fits, the loop writes nothing and the screen is
  // just blank.
  int row = 1;
  for (const std::string& line : RoomMessage(size.columns, size.rows))
    out += "\x1b[" + std::to_string(row++) + ";1H" + line;
  session_.Write(out);
}

}  // namespace terminal
