// The terminal for the length of a run: raw mode (no echo, no line editing, no signals from
// keys, so Ctrl+C is a key), the alternate screen without autowrap, and the way back to what
// the user had, which is taken on every way out: a normal end, a stop by the user's side
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT), and a crash (the fatal signals restore the terminal
// with async-signal-safe writes and are raised again).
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

  void Write(std::string_view bytes);
  // Reads what has arrived without waiting; returns the number of bytes (0 when none).
  std::size_t Read(char* buffer, std::size_t capacity);
  // Waits at most `microseconds` (negative: no limit) for input or a signal.
  void Wait(std::int64_t microseconds);
  TerminalSize Size() const;

  // The kitty keyboard protocol was switched on: the way back switches it off.
  void KittyKeysPushed();
  // DECSCUSR was sent: the way back resets the cursor shape.
  void CursorShapeSet();
  // Graphics were drawn: the way back erases them (and with `kitty`, deletes the images)
  // before it leaves the alternate screen.
  void GraphicsDrawn(bool kitty);

  // Signals seen since the last call (0 when none): the stop signal number, and whether the
  // size changed.
  static int StopSignal();
  static bool TakeResized();

 private:
  TerminalSession() = default;
  termios saved_{};
  bool restored_ = false;
  void UpdateRestoreText();
};

}  // namespace terminal
