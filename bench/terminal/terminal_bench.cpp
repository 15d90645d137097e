// SPDX-License-Identifier: MIT
// Timed run of the terminal front-end, measured from outside the program: korvan runs on a
// pseudo-terminal of 80x25. Key-to-picture latency: a key goes in as the bytes a terminal
// sends, and the time runs until the output has redrawn the part of the screen that the key
// changes (the output is followed with the test suite's terminal model); the median and the
// worst per screen. Then the CPU use, wake-ups and resident memory while the magazine waits
// on each screen.
//
//   terminal_bench KORVAN DATA_DIR
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/process/key_latency.h"
#include "bench/process/process_usage.h"
#include "tests/terminal/vt_model.h"

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The length of the part of `bytes` that ends on a whole escape sequence and character.
std::size_t CompletePrefix(const std::string& bytes) {
  const std::size_t esc = bytes.rfind('\x1b');
  if (esc != std::string::npos) {
    std::size_t end = esc + 2;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
           static_cast<unsigned char>(bytes[end]) <= 0x3F)
      ++end;
    if (end >= bytes.size()) return esc;
  }
  // A character whose UTF-8 bytes are not all there yet.
  for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

class Session {
 public:
  Session(const std::string& korvan, const std::string& data) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      execl(korvan.c_str(), korvan.c_str(), "--terminal", "--data", data.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const terminal::VtModel& screen() const { return model_; }
  const std::string& error() const { return error_; }

  // Takes the output that has come, waiting up to `seconds` for some.
  void Take(double seconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(seconds * 1000)) <= 0) return;
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    if (!started_) {
      // The terminal set-up ends with a clear; the frames come after it.
      const std::size_t clear = pending_.rfind("\x1b[2J");
      if (clear == std::string::npos) return;
      pending_.erase(0, clear + 4);
      started_ = true;
    }
    const std::size_t whole = CompletePrefix(pending_);
    if (error_.empty() && !model_.Apply(std::string_view(pending_).substr(0, whole)))
      error_ = model_.error();
    pending_.erase(0, whole);
  }
  void Settle(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until) Take(std::max(0.0, until - Now()));
  }
  void Send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) error_ = "cannot write to the terminal";
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  terminal::VtModel model_{80, 25};
  std::string pending_;
  bool started_ = false;
  std::string error_;
};

// Rows [first, last] (0-based) of the model as text and colours.
std::vector<terminal::ModelCell> Rows(const terminal::VtModel& screen, int first, int last) {
  std::vector<terminal::ModelCell> cells;
  for (int row = first; row <= last; ++row)
    for (int column = 0; column < 80; ++column) cells.push_back(screen.At(row, column));
  return cells;
}

bool Same(const std::vector<terminal::ModelCell>& a, const std::vector<terminal::ModelCell>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
    return p.glyph == q.glyph && p.fg == q.fg && p.bg == q.bg;
  });
}

// Sends a key; returns the seconds until rows [first, last] changed, or nothing in a second.
std::optional<double> Key(Session& s, const std::string& bytes, int first, int last) {
  s.Settle(0.02);
  const auto before = Rows(s.screen(), first, last);
  const double start = Now();
  s.Send(bytes);
  while (Now() - start < 1.0) {
    s.Take(0.005);
    if (!Same(Rows(s.screen(), first, last), before)) return Now() - start;
  }
  return std::nullopt;
}

// CPU use of the korvan process over `seconds`, taking its output meanwhile as a terminal does.
void Cost(Session& s, const char* screen, double seconds) {
  const bench::ProcessUsage before = bench::MeasureProcess(s.pid());
  s.Settle(seconds);
  const bench::ProcessUsage after = bench::MeasureProcess(s.pid());
  std::printf("%-30s CPU %5.2f%% of a core, %6.1f wake-ups/s, RSS %5.1f MB\n", screen,
              100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds,
              static_cast<double>(after.wakeUps - before.wakeUps) / seconds,
              static_cast<double>(after.residentKb) / 1024.0);
}

double Pause(int i) { return 0.15 + 0.0137 * (i * 7 % 11); }

const std::string kDown = "\x1b[B", kUp = "\x1b[A", kF1 = "\x1bOP";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: terminal_bench KORVAN DATA_DIR\n");
    return 2;
  }
  Session s(argv[1], argv[2]);
  if (!s.ok()) {
    std::fprintf(stderr, "terminal_bench: cannot start korvan on a pty\n");
    return 2;
  }
  s.Settle(1.5);
  std::printf("korvan --terminal on an 80x25 pty (TERM=xterm-256color)\n");
  std::printf("key to redrawn cells:\n");

  bench::KeyLatencies selector;
  for (int i = 0; i < 12; ++i) {
    selector.Add(Key(s, i % 2 == 0 ? kDown : kUp, 0, 24));
    s.Settle(Pause(i));
  }
  bench::PrintLatencies("font selector (waits for a key)", selector);
  Cost(s, "font selector", 8);

  for (const auto& [key, settle] : {std::pair{"\r", 2.0}, {" ", 2.0}, {" ", 6.0}}) {
    s.Send(key);
    s.Settle(settle);
  }
  // The highlight moves down onto a label row that the pulse has not touched.
  bench::KeyLatencies menu;
  for (int round = 0; round < 4; ++round) {
    for (int position = 2; position <= 5; ++position) {
      menu.Add(Key(s, kDown, position + 2, position + 2));
      s.Settle(Pause(position + round));
    }
    for (int i = 0; i < 4; ++i) {
      s.Send(kUp);
      s.Settle(0.2);
    }
  }
  bench::PrintLatencies("main menu (pulse, polls keys)", menu);
  Cost(s, "main menu", 8);

  bench::KeyLatencies help;
  for (int i = 0; i < 8; ++i) {
    help.Add(Key(s, i % 2 == 0 ? kF1 : "x", 14, 21));
    s.Settle(Pause(i));
  }
  bench::PrintLatencies("help page (in and out)", help);
  s.Send(kF1);
  s.Settle(1);
  Cost(s, "help page", 8);
  s.Send("x");
  s.Settle(1);

  s.Send("\r");
  s.Settle(4);
  Cost(s, "section menu", 8);
  s.Send("\r");
  s.Settle(4);
  bench::KeyLatencies reader;
  for (int i = 0; i < 16; ++i) {
    reader.Add(Key(s, i % 2 == 0 ? kDown : kUp, 7, 20));
    s.Settle(Pause(i));
  }
  bench::PrintLatencies("article reader (retrace-paced)", reader);
  Cost(s, "article reader", 8);
  // Back to the main menu and out, to the exit screen's logo (Esc waits out its escape time).
  for (int i = 0; i < 3; ++i) {
    s.Send("\x1b");
    s.Settle(i < 2 ? 2.5 : 4);
  }
  Cost(s, "exit screen", 8);
  if (!s.error().empty()) std::printf("terminal model: %s\n", s.error().c_str());
  return 0;
}
