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

namespace terminal {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// Enter: alternate screen, no autowrap, cursor hidden.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l";

// State the signal handlers read. The restore text lives in two buffers so that it can be
// rebuilt while a handler may read the other one.
struct SignalState {
  char restoreText[2][160]{};
  std::atomic<int> restoreIndex{0};
  termios saved{};
  std::atomic<bool> active{false};
  std::atomic<int> stopSignal{0};
  std::atomic<bool> resized{false};
  int wakeRead = -1, wakeWrite = -1;
  bool kittyPushed = false;
  bool cursorShape = false;
  bool graphics = false, kittyGraphics = false;
};
SignalState signals;

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that has gone away: nothing to do
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void WriteRestoreText() {
  const char* text = signals.restoreText[signals.restoreIndex.load()];
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  WriteAll(kOut, text, length);
  ::tcsetattr(kIn, TCSANOW, &signals.saved);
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

void OnFatalSignal(int number) {
  if (signals.active.exchange(false)) WriteRestoreText();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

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
  session->UpdateRestoreText();

  for (int number : kStopSignals) Install(number, OnStopSignal, 0);
  Install(SIGWINCH, OnResize, SA_RESTART);
  for (int number : kFatalSignals) Install(number, OnFatalSignal, SA_RESETHAND | SA_NODEFER);

  termios raw = session->saved_;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;  // reads return at once with what there is
  raw.c_cc[VTIME] = 0;
  signals.active.store(true);
  ::tcsetattr(kIn, TCSANOW, &raw);
  session->Write(kEnter);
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

void TerminalSession::KittyKeysPushed() {
  signals.kittyPushed = true;
  UpdateRestoreText();
}

void TerminalSession::CursorShapeSet() {
  if (signals.cursorShape) return;
  signals.cursorShape = true;
  UpdateRestoreText();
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
  if (signals.active.exchange(false)) WriteRestoreText();
  for (int number : kStopSignals) Install(number, SIG_DFL, 0);
  for (int number : kFatalSignals) Install(number, SIG_DFL, 0);
  Install(SIGWINCH, SIG_DFL, 0);
  ::close(signals.wakeRead);
  ::close(signals.wakeWrite);
  signals.wakeRead = signals.wakeWrite = -1;
}

void TerminalSession::Write(std::string_view bytes) { WriteAll(kOut, bytes.data(), bytes.size()); }

std::size_t TerminalSession::Read(char* buffer, std::size_t capacity) {
  const ssize_t n = ::read(kIn, buffer, capacity);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void TerminalSession::Wait(std::int64_t microseconds) {
  pollfd fds[2] = {{kIn, POLLIN, 0}, {signals.wakeRead, POLLIN, 0}};
  timespec timeout{};
  timespec* limit = nullptr;
  if (microseconds >= 0) {
    timeout.tv_sec = static_cast<time_t>(microseconds / 1'000'000);
    timeout.tv_nsec = static_cast<long>(microseconds % 1'000'000) * 1000;
    limit = &timeout;
  }
  if (::ppoll(fds, 2, limit, nullptr) > 0 && (fds[1].revents & POLLIN) != 0) {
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

}  // namespace terminal
