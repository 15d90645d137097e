// SPDX-License-Identifier: MIT
#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace terminal {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Enter: alternate screen, no autowrap, cursor hidden.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// The kitty keyboard protocol's unambiguous keys on.
constexpr std::string_view kKittyPush = "\x1b[>1u";
// How long the way back waits for a terminal that takes its output slowly or not at all.
constexpr int kRestoreLimitMs = 1000;

// State the signal handlers read. The restore text lives in two buffers so that it can be
// rebuilt while a handler may read the other one.
struct SignalState {
  char restoreText[2][160]{};
  std::atomic<int> restoreIndex{0};
  termios saved{};
  std::atomic<bool> active{false};
  std::atomic<int> stopSignal{0};
  std::atomic<bool> resized{false};
  std::atomic<bool> suspend{false};
  std::atomic<bool> continued{false};
  int wakeRead = -1, wakeWrite = -1;
  bool kittyPushed = false;
  bool cursorShape = false;
  bool graphics = false, kittyGraphics = false;
};
SignalState signals;

// Every signal whose default action ends the process, besides the fatal ones below (and the
// real-time signals, added at run time).
constexpr int kStopSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1,
                                SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF,
                                SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,    SIGSTKFLT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

template <typename Each>
void ForEachStopSignal(Each each) {
  for (int number : kStopSignals) each(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) each(number);
}

bool Attention() {
  return signals.stopSignal.load() != 0 || signals.suspend.load() || signals.continued.load();
}

std::int64_t MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

bool HangUpIn(short revents) { return (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// Writes all of `data` unless the terminal fails or `limitMs` run out first; true when all
// was written. Async-signal-safe.
bool WriteWithin(const char* data, std::size_t length, int limitMs) {
  const std::int64_t until = MonotonicMs() + limitMs;
  while (length > 0) {
    const std::int64_t left = until - MonotonicMs();
    if (left <= 0) return false;
    pollfd out{kOut, POLLOUT, 0};
    const int ready = ::poll(&out, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || HangUpIn(out.revents)) return false;
    const ssize_t n = ::write(kOut, data, length);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteRestoreText() {
  const char* text = signals.restoreText[signals.restoreIndex.load()];
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  const bool written = WriteWithin(text, length, kRestoreLimitMs);
  ::tcsetattr(kIn, TCSANOW, &signals.saved);
  return written;
}

void Wake() {
  const int saved = errno;
  const char byte = 1;
  if (signals.wakeWrite >= 0 && ::write(signals.wakeWrite, &byte, 1) < 0) {
    // the pipe is full: a wake-up is already waiting
  }
  errno = saved;
}

void OnStopSignal(int number) {
  signals.stopSignal.store(number);
  Wake();
}

void OnResize(int) {
  signals.resized.store(true);
  Wake();
}

void OnSuspend(int) {
  signals.suspend.store(true);
  Wake();
}

void OnContinue(int) {
  signals.continued.store(true);
  Wake();
}

void OnFatalSignal(int number) {
  if (signals.active.exchange(false)) WriteRestoreText();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// Handlers other than the resize's interrupt a blocked write, so that a terminal that does
// not read never keeps a signal from being seen.
void Install(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(number, &action, nullptr);
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& error) {
  if (::isatty(kIn) == 0 || ::isatty(kOut) == 0) {
    error = "the terminal front-end needs a terminal on standard input and output";
    return nullptr;
  }
  std::unique_ptr<TerminalSession> session(new TerminalSession());
  if (::tcgetattr(kIn, &session->saved_) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  int wake[2];
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  signals.wakeRead = wake[0];
  signals.wakeWrite = wake[1];
  signals.saved = session->saved_;
  signals.kittyPushed = signals.cursorShape = signals.graphics = signals.kittyGraphics = false;
  signals.stopSignal.store(0);
  signals.resized.store(false);
  signals.suspend.store(false);
  signals.continued.store(false);
  session->UpdateRestoreText();

  ForEachStopSignal([](int number) { Install(number, OnStopSignal, 0); });
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGTSTP, OnSuspend, 0);
  Install(SIGCONT, OnContinue, 0);
  for (int number : kFatalSignals) Install(number, OnFatalSignal, SA_RESETHAND | SA_NODEFER);

  session->raw_ = session->saved_;
  ::cfmakeraw(&session->raw_);
  session->raw_.c_cc[VMIN] = 0;  // reads return at once with what there is
  session->raw_.c_cc[VTIME] = 0;
  session->TakeOver();
  return session;
}

TerminalSession::~TerminalSession() { Restore(); }

void TerminalSession::UpdateRestoreText() {
  const int next = 1 - signals.restoreIndex.load();
  char* text = signals.restoreText[next];
  std::string value = "\x1b[?2026l";  // a frame cut off by a crash ends here
  if (signals.kittyPushed) value += "\x1b[<u";
  if (signals.cursorShape) value += "\x1b[0 q";
  if (signals.kittyGraphics) value += "\x1b_Ga=d,d=A,q=2\x1b\\";
  if (signals.graphics) value += "\x1b[2J";
  value += "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
  std::memcpy(text, value.c_str(), value.size() + 1);
  signals.restoreIndex.store(next);
}

void TerminalSession::PushKittyKeys() {
  Write(kKittyPush);
  signals.kittyPushed = true;
  UpdateRestoreText();
}

void TerminalSession::CursorShapeSet() {
  if (signals.cursorShape) return;
  signals.cursorShape = true;
  UpdateRestoreText();
}

void TerminalSession::TakeOver() {
  signals.active.store(true);
  ::tcsetattr(kIn, TCSANOW, &raw_);
  std::string enter(kEnter);
  if (signals.kittyPushed) enter += kKittyPush;
  WriteWithin(enter.data(), enter.size(), kRestoreLimitMs);
}

void TerminalSession::GiveBack() {
  if (signals.active.exchange(false)) tookRestoreText_ = WriteRestoreText();
}

void TerminalSession::GraphicsDrawn(bool kitty) {
  if (signals.graphics && signals.kittyGraphics == kitty) return;
  signals.graphics = true;
  signals.kittyGraphics = kitty;
  UpdateRestoreText();
}

void TerminalSession::Restore() {
  if (restored_) return;
  restored_ = true;
  GiveBack();
  ForEachStopSignal([](int number) { Install(number, SIG_DFL, 0); });
  for (int number : kFatalSignals) Install(number, SIG_DFL, 0);
  for (int number : {SIGWINCH, SIGTSTP, SIGCONT}) Install(number, SIG_DFL, 0);
  ::close(signals.wakeRead);
  ::close(signals.wakeWrite);
  signals.wakeRead = signals.wakeWrite = -1;
}

void TerminalSession::Suspend() {
  if (restored_) return;
  GiveBack();
  Install(SIGTSTP, SIG_DFL, 0);
  // Stops here until continued; in an orphaned process group nobody could continue the
  // program, and the system lets it run on at once.
  std::raise(SIGTSTP);
  Install(SIGTSTP, OnSuspend, 0);
  TakeOver();
}

void TerminalSession::Resume() {
  if (!restored_) TakeOver();
}

void TerminalSession::Write(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t length = bytes.size();
  while (length > 0 && !hungUp_ && !Attention()) {
    const ssize_t n = ::write(kOut, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // A non-blocking terminal that is full: wait for room. A signal cuts the wait short;
      // the time limit covers one that came just before it began.
      pollfd out{kOut, POLLOUT, 0};
      if (::poll(&out, 1, 10) > 0 && HangUpIn(out.revents)) hungUp_ = true;
    } else if (n == 0 || errno != EINTR) {
      hungUp_ = true;  // a terminal that has gone away
    }
  }
}

std::size_t TerminalSession::Read(char* buffer, std::size_t capacity) {
  if (hungUp_) return 0;
  pollfd in{kIn, POLLIN, 0};
  if (::poll(&in, 1, 0) <= 0) return 0;
  if (HangUpIn(in.revents)) {
    hungUp_ = true;
    return 0;
  }
  const ssize_t n = ::read(kIn, buffer, capacity);
  if (n > 0) return static_cast<std::size_t>(n);
  // Nothing to read where the terminal said there was: its input has ended.
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) hungUp_ = true;
  return 0;
}

void TerminalSession::Wait(std::int64_t microseconds) {
  if (hungUp_) return;
  pollfd fds[2] = {{kIn, POLLIN, 0}, {signals.wakeRead, POLLIN, 0}};
  timespec timeout{};
  timespec* limit = nullptr;
  if (microseconds >= 0) {
    timeout.tv_sec = static_cast<time_t>(microseconds / 1'000'000);
    timeout.tv_nsec = static_cast<long>(microseconds % 1'000'000) * 1000;
    limit = &timeout;
  }
  if (::ppoll(fds, 2, limit, nullptr) <= 0) return;
  if (HangUpIn(fds[0].revents)) hungUp_ = true;
  if ((fds[1].revents & POLLIN) != 0) {
    char drain[64];
    while (::read(signals.wakeRead, drain, sizeof drain) > 0) {
    }
  }
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (::ioctl(kOut, TIOCGWINSZ, &size) != 0) return {80, 25};
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

int TerminalSession::StopSignal() { return signals.stopSignal.load(); }

bool TerminalSession::TakeResized() { return signals.resized.exchange(false); }

bool TerminalSession::TakeSuspendRequest() { return signals.suspend.exchange(false); }

bool TerminalSession::TakeContinued() { return signals.continued.exchange(false); }

}  // namespace terminal
