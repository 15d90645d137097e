// SPDX-License-Identifier: MIT
// The terminal front-end: shows the adapter's screen in the terminal when the pacer
// (host/frame_pacer.h) says so (every emulated frame whose picture changed, at its time, and a
// picture that a key changed at once), feeds typed keys to the machine, waits for input
// instead of spinning while program time runs ahead, and keeps the picture centred as the
// terminal is resized (asking for more room while it is smaller than 80x25, where Esc, q
// and Ctrl+C end the program). What the terminal answers at
// start chooses the output (output_path.h): text, or the picture itself. The run ends on a
// stop signal (exit code 128 + its number) and when the terminal goes away (129, as for a
// hang-up); a suspended run draws the whole picture again when it is continued.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/frame_pacer.h"
#include "host/options.h"
#include "host/program_runner.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/output_path.h"
#include "host/terminal/terminal_session.h"
#include "platform/key_codes.h"
#include "platform/machine.h"
#include "render/adapter_look.h"

namespace terminal {

struct FrontendSettings {
  std::int64_t escapeWaitMicroseconds = 25'000;
  host::TerminalOutput output = host::TerminalOutput::Automatic;  // --terminal-output
  bool queries = true;           // ask what the terminal has (capabilities.h)
  bool cursorShapes = true;      // DECSCUSR is understood
  bool cursorAddressing = true;  // TERM's terminfo entry has it (or TERM is not known)
  std::string term, colorterm;   // TERM and COLORTERM
  int terminfoColours = 0;       // TERM's colours (terminal_type.h)
};

// From TERM, COLORTERM and the terminfo database, and the --esc-wait option.
FrontendSettings SettingsFromEnvironment(int escapeWaitMs);

class TerminalFrontend final : public host::HostFrontend, private host::PacerIo {
 public:
  // The machine must run in real time.
  TerminalFrontend(pc::Machine& machine, TerminalSession& session,
                   const FrontendSettings& settings);

  // Asks the terminal what it supports, waiting a moment for the answers, chooses the
  // output, and waits until the terminal is large enough. Throws HostStop on a stop signal,
  // a hang-up or a quit key.
  void Start() override;

  // Waits briefly for answers to the queries still on their way, so that they do not end up
  // typed into the user's shell, then gives the terminal back.
  void Finish(host::Outcome& outcome) override;

  void Turn(pc::Machine&, pc::PollKind kind) override { pacer_.Turn(kind); }
  void SleepUntil(std::int64_t wallMicroseconds) override { pacer_.SleepUntil(wallMicroseconds); }
  bool InputWaiting() const override { return pacer_.InputWaiting(); }

 private:
  pc::Machine& machine_;
  TerminalSession& session_;
  FrontendSettings settings_;
  KeyDecoder decoder_;
  TerminalAnswers answers_;
  std::unique_ptr<OutputPath> path_;  // chosen in Start
  bool graphics_ = false;             // the path draws pixels, so it needs the cell size
  bool sizesStale_ = false;           // resized since the sizes were asked
  std::string output_;
  std::vector<InputEvent> events_;
  host::FramePacer pacer_;
  std::uint64_t lastChanges_ = 0;
  render::AdapterLook shown_;  // the adapter as last sent
  bool redraw_ = true;
  bool kittyKeys_ = false;
  bool answersPending_ = false;  // queries sent, their closing answer not yet seen
  bool dropKeys_ = false;        // the run is over: keys are dropped
  bool waitingForRoom_ = false;  // the terminal is too small: only the quit keys count
  bool quitRequested_ = false;   // a quit key while waiting for room
  // Said once the terminal is given back: what the screenshot key did, answers not believed.
  std::vector<std::string> closingLines_;
  // What the screenshot key did, on the bottom row for a few seconds.
  static constexpr std::int64_t kNoticeMicroseconds = 4'000'000;
  std::string notice_;            // empty when none is shown
  std::int64_t noticeUntil_ = 0;  // wall time
  int noticeRow_ = -1;            // where it is, -1 when the picture leaves no row free

  // F12, which no screen reads, saves the picture (host/screenshot.h); terminals do not pass
  // PrintScreen on.
  static constexpr pc::KeyStroke kScreenshotKey{0, pc::kScanF12, false};

  std::int64_t Wall() const { return machine_.clock().Wall(); }

  // host::PacerIo
  // Signals and input.
  void TakeInput() override;
  void WaitForInput(std::int64_t until) override;
  // The rest of an escape sequence is given up on.
  std::int64_t InputDeadline() const override;
  bool Behind() const override;
  std::int64_t NextOwnChange(std::int64_t frame) const override;
  bool Present(std::int64_t time) override;

  // Ends the run on a stop signal, a hang-up or a quit key.
  void ThrowIfStopped() const;
  // Suspends or resumes as job control asks; true when the terminal must be drawn anew.
  bool TakeJobControl();
  void CheckSignals();
  void ReadInput();
  void HandleEvents();
  void Relayout();
  // Sends `queries` (ending in DA1) and reads input until the answers end or a moment passes.
  void AwaitAnswers(std::string_view queries);
  void WaitForRoom();
  void ShowRoomMessage(TerminalSize size);
  void TakeScreenshot();
  // A line for the end, said once however often it comes up.
  void Note(const std::string& line);
  void ShowNotice();
  void EndNoticeIfDue();
};

}  // namespace terminal
