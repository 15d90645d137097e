// The terminal front-end: shows the adapter's screen in the terminal at most once per
// emulated frame and only when it changed (a picture that a key changed at once), feeds typed
// keys to the machine, waits for input instead of spinning while program time runs ahead, and
// keeps the picture centred as the terminal is resized (asking for more room while it is
// smaller than 80x25, where Esc, q and Ctrl+C end the program). The run ends on a stop signal
// (exit code 128 + its number) and when the terminal goes away (129, as for a hang-up); a
// suspended run draws the whole picture again when it is continued.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/program_runner.h"
#include "host/terminal/colours.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/picture.h"
#include "host/terminal/screen_encoder.h"
#include "host/terminal/terminal_session.h"
#include "platform/key_codes.h"
#include "platform/machine.h"

namespace terminal {

struct FrontendSettings {
  std::int64_t escapeWaitMicroseconds = 25'000;
  ColourMode colours = ColourMode::Palette256;
  bool queries = true;       // ask for the kitty keyboard protocol and synchronized output
  bool cursorShapes = true;  // DECSCUSR is understood
};

// From TERM and COLORTERM and the --esc-wait option.
FrontendSettings SettingsFromEnvironment(int escapeWaitMs);

class TerminalFrontend final : public host::HostFrontend {
 public:
  // The machine must run in real time.
  TerminalFrontend(pc::Machine& machine, TerminalSession& session,
                   const FrontendSettings& settings);

  // Asks the terminal what it supports and waits until it is large enough. Throws HostStop
  // on a stop signal, a hang-up or a quit key.
  void Start() override;

  // Waits briefly for answers to the queries still on their way, so that they do not end up
  // typed into the user's shell, then gives the terminal back.
  void Finish(host::Outcome& outcome) override;

  void Turn(pc::Machine& machine, pc::PollKind kind) override;
  void SleepUntil(std::int64_t wallMicroseconds) override;
  bool InputWaiting() const override { return !machine_.NoKeysWaiting(); }

 private:
  static constexpr std::int64_t kServiceInterval =
      1000;  // us of program and wall time between looks

  pc::Machine& machine_;
  TerminalSession& session_;
  FrontendSettings settings_;
  KeyDecoder decoder_;
  ScreenEncoder encoder_;
  GlyphChooser glyphs_;
  Picture picture_;
  std::string output_;
  std::vector<InputEvent> events_;
  std::int64_t nextService_ = 0;      // program time
  std::int64_t nextServiceWall_ = 0;  // and wall time
  // The last turn was a key wait that brought no key: the program cannot go on without one,
  // so a sleep may last until input arrives.
  bool waitingForKey_ = false;
  bool keyArrived_ = false;     // a key was queued during the current sleep
  std::uint64_t keysSeen_ = 0;  // the program's count of keys read at the last look
  bool afterKey_ = false;       // it read a key and has not waited since
  std::int64_t lastFrame_ = -1;
  std::uint64_t lastChanges_ = 0;
  bool lastBlinkOn_ = true;
  bool redraw_ = true;
  bool kittyKeys_ = false;
  bool answersPending_ = false;  // queries sent, their closing answer not yet seen
  bool dropKeys_ = false;        // the run is over: keys are dropped
  bool waitingForRoom_ = false;  // the terminal is too small: only the quit keys count
  bool quitRequested_ = false;   // a quit key while waiting for room
  std::vector<std::string> screenshotLines_;  // what the screenshot key did, said at the end

  // F12, which no screen reads, saves the picture (host/screenshot.h); terminals do not pass
  // PrintScreen on.
  static constexpr pc::KeyStroke kScreenshotKey{0, pc::kScanF12, false};

  std::int64_t Wall() const { return machine_.clock().Wall(); }
  // Signals, input and a frame if one is due.
  void Service();
  // Ends the run on a stop signal, a hang-up or a quit key.
  void ThrowIfStopped() const;
  // Suspends or resumes as job control asks; true when the terminal must be drawn anew.
  bool TakeJobControl();
  void CheckSignals();
  void ReadInput();
  void HandleEvents();
  void PresentIfDue();
  // A picture that a key changed is sent as soon as it is complete: at every poll point after
  // the program read a key where the screen changed, until the program next waits.
  void PresentAfterKey(bool programWaits);
  void Present(std::int64_t frame);
  // When the next frame, blink phase or key deadline falls due.
  std::int64_t NextWake() const;
  void Relayout();
  void WaitForRoom();
  void ShowRoomMessage(TerminalSize size);
  void TakeScreenshot();
};

}  // namespace terminal
