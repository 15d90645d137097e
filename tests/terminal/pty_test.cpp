// SPDX-License-Identifier: MIT
// The program on a pseudo-terminal that the test drives itself, for what tmux cannot do: a
// terminal that stops reading, and a terminal in non-blocking mode. Everything waits for
// conditions with a time-out, as the program runs in real time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/intro_frames.h"

namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// korvan --terminal on a fresh pseudo-terminal, 80x25 unless `size` says otherwise, with
// `options` after the usual ones.
class PtyRun {
 public:
  explicit PtyRun(bool nonBlocking, winsize size = {25, 80, 0, 0},
                  const std::vector<std::string>& options = {}) {
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (nonBlocking)
        ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
      std::vector<std::string> argv{KORVAN_BINARY, "--terminal", "--data", KORVAN_DATA_DIR};
      argv.insert(argv.end(), options.begin(), options.end());
      std::vector<char*> args;
      for (std::string& arg : argv) args.push_back(arg.data());
      args.push_back(nullptr);
      ::setenv("TERM", "xterm-256color", 1);
      ::execv(KORVAN_BINARY, args.data());
      ::_exit(127);
    }
    ::tcgetattr(master_, &before_);
  }
  ~PtyRun() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
  }

  // Takes what the program wrote so far.
  void Drain() {
    char buffer[4096];
    pollfd in{master_, POLLIN, 0};
    while (::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void Type(const std::string& keys) const {
    if (::write(master_, keys.data(), keys.size()) < 0) ADD_FAILURE() << "cannot type";
  }
  const std::string& output() const { return output_; }
  // The program sits in a write to the terminal.
  bool BlockedWriting() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    std::string fd;
    in >> number >> fd;
    return number == SYS_write && fd == "0x1";
  }
  // The program waits for room to write in: the one wait it makes with poll (its waits for
  // input use ppoll), with a time limit.
  bool WaitingForRoom() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    std::string fds, count, timeout;
    in >> number >> fds >> count >> timeout;
    return number == SYS_poll && count == "0x1" && timeout != "0x0";
  }
  void Signal(int number) const { ::kill(pid_, number); }
  std::optional<int> Status() {
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  // The terminal's settings now equal those it had before the program started.
  bool SettingsRestored() const {
    termios now{};
    ::tcgetattr(master_, &now);
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag &&
           now.c_oflag == before_.c_oflag;
  }

  // Reads along until the font selector has been drawn.
  bool ToFontSelector() {
    return WaitFor([&] {
      Drain();
      return output_.find("Select a font") != std::string::npos;
    });
  }
  // Fills the terminal's output from the test's own side, as if the program had written
  // more than the terminal has read: the program's next write finds no room.
  void Fill() const {
    const int slave = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    const std::string block(4096, 'z');
    // Smaller and smaller writes: room too small for a large one may take a small one.
    for (const std::size_t size : {4096, 256, 16, 1}) {
      for (;;) {
        if (::write(slave, block.data(), size) > 0) continue;
        // No room: full once none comes back for a while.
        pollfd out{slave, POLLOUT, 0};
        if (::poll(&out, 1, 300) == 0) break;
      }
    }
    ::close(slave);
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  termios before_{};
  std::string output_;
  std::optional<int> status_;
};

TEST(TerminalThatDoesNotRead, AStopEndsTheProgramPromptly) {
  PtyRun run(false);
  ASSERT_TRUE(run.ToFontSelector()) << run.output();
  // No more reading, a full terminal, and a key that redraws the selector: its write waits.
  run.Fill();
  run.Type("\x1b[B");
  ASSERT_TRUE(WaitFor([&] { return run.BlockedWriting(); }));
  run.Signal(SIGTERM);
  ASSERT_TRUE(WaitFor([&] { return run.Status().has_value(); }, 5s))
      << "a write to a terminal that does not read holds the program";
  EXPECT_EQ(run.Status(), 128 + SIGTERM);
  EXPECT_TRUE(run.SettingsRestored());
}

// Sizes no terminal has, in its answers or its driver's size: the program takes none of them,
// shows the picture (text, or graphics at a sane size when asked for), takes keys, ends
// at once on a stop signal, and says at the end what it did not believe.
TEST(TerminalWithImplausibleSizes, ShowsASanePictureTakesKeysAndStopsAtOnce) {
  struct Case {
    const char* what;
    winsize size;
    std::string answers;  // to the start queries
    std::vector<std::string> options;
    bool graphics;  // the picture is drawn in sixel
    const char* note;
  };
  const std::string sixelDa1 = "\x1b[?62;4c";
  const Case cases[] = {
      {"a cell of 9999999x9999999",
       {25, 80, 0, 0},
       "\x1b[6;9999999;9999999t" + sixelDa1,
       {},
       false,
       "a cell is 9999999x9999999 pixels"},
      {"a cell of 1000x2000, sixel asked for",
       {25, 80, 0, 0},
       "\x1b[6;2000;1000t" + sixelDa1,
       {"--terminal-output", "sixel"},
       true,
       "a cell is 1000x2000 pixels"},
      {"a driver's 65535x65535 pixels",
       {25, 80, 65535, 65535},
       sixelDa1,
       {},
       false,
       "makes a cell 819x2621 pixels"},
      {"a driver's 65535x65535 pixels, sixel asked for",
       {25, 80, 65535, 65535},
       sixelDa1,
       {"--terminal-output=sixel"},
       true,
       "makes a cell 819x2621 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyRun run(false, c.size, c.options);
    // The start queries end in DA1; the hostile answers follow them.
    ASSERT_TRUE(WaitFor([&] {
      run.Drain();
      return run.output().find("\x1b[c") != std::string::npos;
    })) << run.output();
    const std::size_t asked = run.output().size();
    run.Type(c.answers);
    const auto picture = [&] {
      run.Drain();
      return run.output().find(c.graphics ? "\x1bP" : "Select a font", asked) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor(picture)) << run.output().substr(asked, 400);
    // A key still gets an answer on the screen.
    const std::size_t before = run.output().size();
    run.Type("\x1b[B");
    EXPECT_TRUE(WaitFor([&] {
      run.Drain();
      return run.output().size() > before;
    }));
    run.Signal(SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return run.Status().has_value(); }, 5s));
    EXPECT_EQ(run.Status(), 128 + SIGTERM);
    EXPECT_TRUE(run.SettingsRestored());
    WaitFor(
        [&] {
          run.Drain();
          return run.output().find(c.note) != std::string::npos;
        },
        2s);
    EXPECT_NE(run.output().find(c.note), std::string::npos) << run.output().substr(asked);
  }
}

TEST(NonBlockingTerminal, GetsTheWholeRestoreTextWhenItIsFull) {
  PtyRun run(true);
  ASSERT_TRUE(run.ToFontSelector()) << run.output();
  // Stopped while the terminal is full: the way back waits for room rather than losing its
  // text. Only once it waits (or has given up and ended) does the terminal read again.
  run.Fill();
  run.Signal(SIGTERM);
  ASSERT_TRUE(WaitFor([&] { return run.WaitingForRoom() || run.Status().has_value(); }));
  ASSERT_TRUE(WaitFor([&] {
    run.Drain();
    return run.Status().has_value();
  }));
  run.Drain();
  EXPECT_EQ(run.Status(), 128 + SIGTERM);
  const std::string end = "\x1b[?25h\x1b[?1049l";
  const std::string& output = run.output();
  ASSERT_GE(output.size(), end.size());
  EXPECT_EQ(output.substr(output.size() - end.size()), end);
  EXPECT_TRUE(run.SettingsRestored());
}

// Every step of the first intro's slides reaches the terminal as a picture of its own, in order:
// 80 in and 80 out, each as one synchronized update drawn into a model terminal.
TEST(TerminalFrames, TheIntroSlidesSendEveryStepInOrder) {
  const terminal::IntroSlides slides = terminal::WatchIntroSlides(KORVAN_BINARY, KORVAN_DATA_DIR);
  ASSERT_EQ(slides.error, "");
  std::vector<int> all, in, out;
  for (int s = 1; s <= 80; ++s) all.push_back(s);
  for (const terminal::SeenStep& s : slides.in) in.push_back(s.step);
  for (const terminal::SeenStep& s : slides.out) out.push_back(s.step);
  EXPECT_EQ(in, all) << "sliding in";
  EXPECT_EQ(out, all) << "sliding out";
}

}  // namespace
