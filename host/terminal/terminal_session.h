// SPDX-License-Identifier: MIT
// The terminal for the length of a run: raw mode (no echo, no line editing, no signals from
// keys, so Ctrl+C is a key), the alternate screen without autowrap, and the way back to what
// the user had, which is taken on every way out:
// - a normal end;
// - a signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
//   SIGUSR1, SIGPIPE, SIGALRM, SIGXCPU and the rest): the run stops, as StopSignal says;
// - the terminal going away (its input ends or fails, or it reports a hang-up), whether or
//   not a SIGHUP arrives: HungUp says so;
// - a crash: the fatal signals restore the terminal with async-signal-safe writes and are
//   raised again.
// The restore text is written within a bounded time, even on a slow or non-blocking
// terminal, and one that takes nothing does not hold the program.
//
// Job control: SIGTSTP gives the terminal back and stops the process (Suspend); SIGCONT
// takes it again (Resume), after which the whole picture must be drawn anew.
#pragma once

#include <termios.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0, pixelHeight = 0;  // as the terminal driver has them; 0 when not set
};

class TerminalSession {
 public:
  // Takes over the terminal on standard input and output; on failure `error` says why and
  // the terminal is left alone.
  static std::unique_ptr<TerminalSession> Open(std::string& error);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Puts the terminal back as it was found; later calls do nothing.
  void Restore();
  // The terminal took the restore text, so the program's last words can follow it there.
  bool TookRestoreText() const { return tookRestoreText_; }

  // Writes all of `bytes`, waiting for room on a full terminal. Gives up on the rest when
  // the terminal has gone away or a signal asks for attention (a stop, a suspend or a
  // continue), so that a terminal that does not read never holds the program.
  void Write(std::string_view bytes);
  // Reads what has arrived without waiting; returns the number of bytes (0 when none).
  std::size_t Read(char* buffer, std::size_t capacity);
  // Waits at most `microseconds` (negative: no limit) for input, a signal or a hang-up.
  void Wait(std::int64_t microseconds);
  TerminalSize Size() const;
  // The terminal has gone away: input ended or failed, or it reported a hang-up.
  bool HungUp() const { return hungUp_; }

  // Switches on the kitty keyboard protocol's unambiguous keys; the way back switches them
  // off again, and Resume on.
  void PushKittyKeys();
  // DECSCUSR was sent: the way back resets the cursor shape.
  void CursorShapeSet();
  // Graphics were drawn: the way back erases them (and with `kitty`, deletes the images)
  // before it leaves the alternate screen.
  void GraphicsDrawn(bool kitty);

  // Gives the terminal back and stops the process until it is continued, then takes the
  // terminal again.
  void Suspend();
  // Takes the terminal again after a stop: raw mode and the alternate screen.
  void Resume();

  // Signals seen since the last call (0 or false when none): the stop signal number, a
  // change of size, a suspend request (SIGTSTP), a continue (SIGCONT).
  static int StopSignal();
  static bool TakeResized();
  static bool TakeSuspendRequest();
  static bool TakeContinued();

 private:
  TerminalSession() = default;
  termios saved_{};
  termios raw_{};
  bool restored_ = false;
  bool hungUp_ = false;
  bool tookRestoreText_ = true;
  void UpdateRestoreText();
  void GiveBack();
  void TakeOver();
};

}  // namespace terminal
