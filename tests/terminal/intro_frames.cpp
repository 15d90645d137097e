// SPDX-License-Identifier: MIT
#include "tests/terminal/intro_frames.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/terminal/vt_model.h"

namespace terminal {

namespace {

// The same size goes to the pseudo-terminal and to the model, and StepOf indexes grids by it, so
// the three have to agree.
constexpr int kColumns = 80, kRows = 25;
constexpr std::string_view kBeginUpdate = "\x1b[?2026h", kEndUpdate = "\x1b[?2026l";

using Grid = std::vector<ModelCell>;

// Cells that look the same: a blank shows no foreground, so the terminal keeps whichever it
// had.
bool Same(const ModelCell& a, const ModelCell& b) {
  const bool blank = a.glyph == U' ' || a.glyph == U'\u00A0';
  return a.glyph == b.glyph && a.bg == b.bg && (blank || a.fg == b.fg);
}
// Differing sizes count as different, which makes the first picture of a session count: last_
// starts empty, while Cells() gives 2000 cells.
bool Same(const Grid& a, const Grid& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

// Microseconds, so the millisecond limits in Watch are multiplied by 1000 before they are
// compared.
std::int64_t Now() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Picture {
  Grid cells;
  std::int64_t at;
};

// Runs the program on a pseudo-terminal and turns its output into pictures. Watch reads bytes into
// pending_, and TakeUpdates cuts whole updates from it and draws them into model_. The model,
// last_ and any unfinished update carry over from one Watch to the next, and an error, once set,
// makes later calls return at once.
class Session {
 public:
  Session(const std::string& korvan, const std::string& data) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      execl(korvan.c_str(), korvan.c_str(), "--terminal", "--data", data.c_str(),
            static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit leaves without running the parent's exit handlers in
      // the child.
      _exit(127);
    }
    // A write that finds no room now fails and sets error_ instead of blocking the watcher.
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~Session() {
    // Without a child pid_ is -1, and kill(-1) would signal every process it may reach.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }
  // Tells only that the fork worked; a failed exec appears later as a closed terminal.
  bool ok() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  void Send(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) error_ = "cannot write to the terminal";
  }

  // Takes output until `done` holds, or none has come for `quietMs`, or `timeoutMs` passed;
  // the pictures of the updates that came.
  template <typename Done>
  std::vector<Picture> Watch(Done done, int quietMs, int timeoutMs) {
    std::vector<Picture> pictures;
    const std::int64_t until = Now() + std::int64_t{timeoutMs} * 1000;
    std::int64_t lastByte = Now();
    while (error_.empty() && Now() < until && !done()) {
      pollfd fd{master_, POLLIN, 0};
      // The short wait brings the loop back to `done` and both limits about every 5 ms while the
      // program is silent.
      if (poll(&fd, 1, 5) <= 0) {
        if (Now() - lastByte >= std::int64_t{quietMs} * 1000) break;
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        error_ = "the terminal closed";
        break;
      }
      lastByte = Now();
      raw_.append(buffer, static_cast<std::size_t>(n));
      pending_.append(buffer, static_cast<std::size_t>(n));
      // The queries end with DA1: answer as a terminal with synchronized updates.
      if (!answered_ && raw_.find("\x1b[c") != std::string::npos) {
        // The report for mode 2026 goes ahead of the DA1 answer, which closes the set.
        Send("\x1b[?2026;2$y\x1b[?62;22c");
        // raw_ keeps the query for good, so without this flag each later read would send the
        // answers again as input.
        answered_ = true;
      }
      TakeUpdates(pictures);
    }
    return pictures;
  }
  const std::string& raw() const { return raw_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string raw_, pending_;
  bool answered_ = false;
  VtModel model_{kColumns, kRows};
  Grid last_;
  std::string error_;

  Grid Cells() const {
    Grid cells;
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) cells.push_back(model_.At(row, column));
    return cells;
  }
  void TakeUpdates(std::vector<Picture>& pictures) {
    for (;;) {
      const std::size_t end = pending_.find(kEndUpdate);
      if (end == std::string::npos) return;
      // The nearest start before this end; an end with no start is removed without being drawn.
      const std::size_t begin = pending_.rfind(kBeginUpdate, end);
      if (begin != std::string::npos &&
          !model_.Apply(std::string_view(pending_).substr(begin, end + kEndUpdate.size() - begin)))
        error_ = "output the model does not understand: " + model_.error();
      // What follows the end stays, perhaps half an update, for the next pass or the next read.
      pending_.erase(0, end + kEndUpdate.size());
      Grid cells = Cells();
      if (Same(cells, last_)) continue;
      last_ = cells;
      pictures.push_back({std::move(cells), Now()});
    }
  }
};

// Finds the step, 1-80, whose computed screen equals `shown`, or 0. Odd rows move left and even
// rows move right. At step 1 in, column 80 of odd rows shows image column 1, and column 1 of even
// rows shows image column 80; step 80 in is the whole image, step 80 out the whole earlier screen.
int StepOf(const Grid& shown, const Grid& before, const Grid& image, bool in) {
  const auto at = [](const Grid& cells, int row, int column) -> const ModelCell& {
    // Rows and columns count from 1: row 25, column 80 is index 24 * 80 + 79 = 1999, the last
    // cell.
    return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  };
  for (int s = 1; s <= 80; ++s) {
    bool match = true;
    for (int row = 1; row <= kRows && match; ++row)
      for (int column = 1; column <= kColumns && match; ++column) {
        const bool odd = row % 2 == 1;
        const ModelCell* expected = &at(before, row, column);
        if (in && odd && column >= 81 - s) expected = &at(image, row, column - (80 - s));
        if (in && !odd && column <= s) expected = &at(image, row, column + 80 - s);
        if (!in && odd && column + s <= 80) expected = &at(image, row, column + s);
        if (!in && !odd && column > s) expected = &at(image, row, column - s);
        match = Same(at(shown, row, column), *expected);
      }
    // The lowest matching step wins where several would look the same.
    if (match) return s;
  }
  return 0;
}

// Pictures that match no step are left out; the rest keep their order of arrival, so a skipped or
// misplaced step stays visible to the caller.
std::vector<SeenStep> Steps(const std::vector<Picture>& pictures, const Grid& before,
                            const Grid& image, bool in) {
  std::vector<SeenStep> steps;
  for (const Picture& p : pictures)
    if (const int s = StepOf(p.cells, before, image, in); s != 0) steps.push_back({s, p.at});
  return steps;
}

}  // namespace

IntroSlides WatchIntroSlides(const std::string& korvan, const std::string& data) {
  IntroSlides slides;
  Session session(korvan, data);
  if (!session.ok()) {
    slides.error = "cannot start korvan on a pseudo-terminal";
    return slides;
  }
  // To the font selector, drawn and still.
  session.Watch([&] { return session.raw().find("Select a font") != std::string::npos; }, 10000,
                10000);
  // These pictures are dropped, but the call brings the model and last_ up to date, so the slide's
  // first picture is compared with the settled selector.
  session.Watch([] { return false; }, 300, 5000);
  // Each slide ends in a wait: for a key after the slide in, the pause before the second
  // intro after the slide out; its last picture is the intro's image, and the screen from
  // before.
  session.Send("\r");
  const std::vector<Picture> in = session.Watch([] { return false; }, 500, 10000);
  session.Send(" ");
  const std::vector<Picture> out = session.Watch([] { return false; }, 500, 10000);
  slides.error = session.error();
  if (in.empty() || out.empty()) {
    if (slides.error.empty()) slides.error = "no pictures came";
    return slides;
  }
  // Both reference screens come from the ends of the slides, so no step can be matched until both
  // have been watched.
  const Grid& image = in.back().cells;
  const Grid& before = out.back().cells;
  slides.in = Steps(in, before, image, true);
  slides.out = Steps(out, before, image, false);
  return slides;
}

}  // namespace terminal
