// SPDX-License-Identifier: MIT
// The program in a real terminal: tmux runs it in a pane of a given size, keys go in with
// send-keys, the pane's text and modes come back with capture-pane and display-message.
// Everything waits by polling with a time-out, as the program runs in real time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal/room_message.h"
#include "platform/cp437.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kClosingLine = "Thanks for checkin' out KoRVaN Issue ][!";

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int result = ::pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pane's lines, right-trimmed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// `count` characters of a UTF-8 line from column `first` (0-based), each one column wide.
std::string Columns(const std::string& line, int first, int count) {
  std::string out;
  std::size_t pos = 0;
  for (int column = 0; pos < line.size() && column < first + count; ++column) {
    const std::size_t start = pos;
    const char32_t c = NextUtf8(line, pos);
    if (column >= first)
      out += c < 0x80 ? std::string(1, static_cast<char>(c)) : line.substr(start, pos - start);
  }
  return out;
}

// How the pane's script runs korvan.
struct PaneSetup {
  std::string dataDirectory = KORVAN_DATA_DIR;
  // The script ignores SIGHUP and stays, so that a hang-up sends korvan no signal: it has to
  // see the terminal go by itself. The script then runs korvan without job control (whose
  // shell gives up when it cannot take the terminal back) and just waits for it.
  bool scriptIgnoresHangUp = false;
  // Variables set for korvan alone ("TERM=xterm-16color").
  std::string environment;
};

// One tmux server of our own with one pane running korvan under a small shell script that
// records the terminal settings before and after and the exit status; `environment` is put
// before the command ("TERM=linux").
class TmuxPane {
 public:
  TmuxPane(int columns, int rows, const PaneSetup& setup = {}) {
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("korvan-tmux-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir_);
    socket_ = "korvan-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter);
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
    // The program runs as a job of the script, with job control as in an interactive shell:
    // in a process group of its own, brought to the foreground, its process id known. When
    // it stops, the script waits for Foreground() and brings it back.
    const bool jobControl = !setup.scriptIgnoresHangUp;
    std::ofstream(dir_ / "run.sh")
        << (jobControl ? "set -m\n" : "trap '' HUP\n") << "cd " << Quote(dir_.string()) << "\n"
        << "stty -g > stty.before\n"
        << setup.environment << " " << Quote(KORVAN_BINARY) << " --terminal --data "
        << Quote(setup.dataDirectory) << " </dev/tty &\n"
        << "echo $! > korvan.pid\n"
        << (jobControl ? "while :; do\n"
                         "  fg %1 >/dev/null 2>&1\n"
                         "  status=$?\n"
                         "  kill -0 $(cat korvan.pid) 2>/dev/null || break\n"
                         "  while [ ! -e fg.now ]; do sleep 0.05; done\n"
                         "  rm fg.now\n"
                         "done\n"
                       : "wait $!\n"
                         "status=$?\n")
        << "echo $status > exit.status\n"
        << "echo \"EXIT=$status\"\n"
        << "stty -g > stty.after\n"
        // A pane that ends at once may lose its last output.
        << (jobControl ? "exec sleep 600\n" : "");
    // The script is the session's leader, the one process a hang-up signals.
    Tmux("-f " + Quote((dir_ / "tmux.conf").string()) + " new-session -d -s main -x " +
         std::to_string(columns) + " -y " + std::to_string(rows) + " " +
         Quote("exec sh " + Quote((dir_ / "run.sh").string())));
  }
  ~TmuxPane() {
    Tmux("kill-server");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string Tmux(const std::string& arguments, int* status = nullptr) const {
    return RunCommand("tmux -L " + socket_ + " " + arguments + " 2>&1", status);
  }
  std::string Capture() const { return Tmux("capture-pane -p -t main"); }
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display-message -p -t main " + Quote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  void Keys(const std::string& keys) const { Tmux("send-keys -t main " + keys); }
  // Pastes `text` into the pane in one go, as a terminal pastes.
  void Paste(const std::string& text) const {
    std::ofstream(dir_ / "paste.txt", std::ios::binary) << text;
    Tmux("load-buffer " + Quote((dir_ / "paste.txt").string()));
    Tmux("paste-buffer -t main");
  }
  void Resize(int columns, int rows) const {
    Tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  // Polls until `done` holds or the time is up.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(30ms);
    }
  }
  bool WaitForText(std::string_view text, std::chrono::milliseconds limit = 10s) const {
    return WaitFor([&] { return Capture().find(text) != std::string::npos; }, limit);
  }
  // The pane's text once it has stayed the same for a moment.
  std::string SettledCapture() const {
    std::string last = Capture();
    WaitFor([&] {
      const std::string before = last;
      return !WaitFor([&] { return (last = Capture()) != before; }, 400ms);
    });
    return last;
  }
  bool InAlternateScreen() const { return Format("#{alternate_on}") == "1"; }
  bool Ended() const { return Capture().find("EXIT=") != std::string::npos; }
  int ExitStatus() const {
    const std::string text = Capture();
    const std::size_t at = text.find("EXIT=");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 5));
  }
  // The shell's fg: continues the stopped program in the foreground.
  void Foreground() const { std::ofstream(dir_ / "fg.now") << ""; }
  int Pid() const { return std::stoi(ReadFile(dir_ / "korvan.pid")); }
  void Signal(int number) const { ::kill(Pid(), number); }
  // The exit status the script recorded, once korvan has ended (also when the pane is gone).
  std::optional<int> RecordedStatus() const {
    const std::string text = ReadFile(dir_ / "exit.status");
    if (text.empty()) return std::nullopt;
    return std::stoi(text);
  }
  bool KorvanRuns() const {
    const std::string pid = ReadFile(dir_ / "korvan.pid");
    return !pid.empty() && ::kill(std::stoi(pid), 0) == 0;
  }
  // The pane's terminal settings now, as stty -g prints them.
  std::string SettingsNow() const {
    return RunCommand("stty -F " + Quote(Format("#{pane_tty}")) + " -g 2>&1");
  }
  // The program is stopped (by job control).
  bool Stopped() const {
    const std::string stat = ReadFile("/proc/" + std::to_string(Pid()) + "/stat");
    const std::size_t end = stat.rfind(')');  // the state follows the command's name
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
  }
  // What a shell does to the terminal while it has it: line editing and echo.
  void CookTerminal() const { RunCommand("stty -F " + Quote(Format("#{pane_tty}")) + " sane"); }
  bool InRawMode() const {
    const std::string all = RunCommand("stty -F " + Quote(Format("#{pane_tty}")) + " -a 2>&1");
    return all.find("-icanon") != std::string::npos && all.find("-echo ") != std::string::npos;
  }
  std::string SettingsBefore() const { return ReadFile(dir_ / "stty.before"); }
  std::string SettingsAfter() const { return ReadFile(dir_ / "stty.after"); }
  bool Started() const { return fs::exists(dir_ / "korvan.pid") && InAlternateScreen(); }
  const fs::path& Directory() const { return dir_; }  // where korvan runs

 private:
  fs::path dir_;
  std::string socket_;
};

class TerminalRun : public testing::Test {
 protected:
  void SetUp() override {
    int status = 0;
    RunCommand("command -v tmux", &status);
    if (status != 0) GTEST_SKIP() << "tmux is not installed";
  }

  // After the end: the terminal is as it was before (settings, main screen, cursor shown,
  // autowrap on).
  static void ExpectRestored(const TmuxPane& pane) {
    EXPECT_TRUE(pane.WaitFor([&] { return !pane.SettingsAfter().empty(); }));
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(pane.Format("#{wrap_flag}"), "1");
  }

  // From the font selector through the two intro screens to the main menu: Enter keeps the
  // font, then Space until the menu shows (the first wipe takes one, the second intro the
  // next).
  static void ToMainMenu(const TmuxPane& pane) {
    const std::string selector = pane.Capture();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Capture() != selector; })) << "Enter did not arrive";
    ASSERT_TRUE(pane.WaitFor(
        [&] {
          pane.Keys("Space");
          return pane.WaitFor([&] { return ShowsMainMenu(pane); }, 1500ms);
        },
        20s))
        << pane.Capture();
  }

  // The main menu's five labels, at column 35 of rows 4-8 of the picture placed at `top`,
  // `left` in the pane.
  static bool ShowsMainMenu(const TmuxPane& pane, int top = 0, int left = 0) {
    const std::vector<std::string> lines = Lines(pane.Capture());
    for (std::size_t i = 0; i < MenuLabels.size(); ++i) {
      const std::size_t row = static_cast<std::size_t>(top) + 3 + i;
      if (row >= lines.size()) return false;
      const std::string label(MenuLabels[i].view());
      if (Columns(lines[row], left + 34, static_cast<int>(label.size())) != label) return false;
    }
    return true;
  }
};

TEST_F(TerminalRun, KeysReachTheScreensAndTheClosingLineStaysAfterwards) {
  TmuxPane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
  // Font selector, then the two intro screens: the keys of the headless scripts.
  ToMainMenu(pane);
  // Ctrl+C is a key like any other: the program stays.
  pane.Keys("C-c");
  // Enter opens the first section: its titles replace the labels; Esc comes back.
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor([&] { return !ShowsMainMenu(pane); })) << pane.Capture();
  EXPECT_FALSE(pane.Ended());
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor([&] { return ShowsMainMenu(pane); })) << pane.Capture();
  // Esc leaves the main menu for the exit screen, whose logo moves, and a key ends it.
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor([&] { return !ShowsMainMenu(pane); })) << pane.Capture();
  // The prompt follows the fade-in, and the logo moves from then on.
  ASSERT_TRUE(pane.WaitForText("pReSs aNy kEy!")) << pane.Capture();
  const std::string logo = pane.Capture();
  EXPECT_TRUE(pane.WaitFor([&] { return pane.Capture() != logo; }, 3s)) << "the logo stood still";
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
  EXPECT_EQ(pane.ExitStatus(), 0);
  // The closing line stays on the user's screen, just above the exit status.
  const std::vector<std::string> lines = Lines(pane.Capture());
  std::size_t exit = 0;
  while (exit < lines.size() && lines[exit].rfind("EXIT=", 0) != 0) ++exit;
  ASSERT_GE(exit, 2u);
  EXPECT_EQ(lines[exit - 2], kClosingLine);
  ExpectRestored(pane);
}

// The SGR numbers of the colours the pane's cells have, as capture-pane -e gives them.
std::vector<int> ColourNumbers(const std::string& text) {
  std::vector<int> numbers;
  for (std::size_t at = text.find("\x1b["); at != std::string::npos;
       at = text.find("\x1b[", at + 1)) {
    const std::size_t end = text.find_first_not_of("0123456789;:", at + 2);
    if (end == std::string::npos || text[end] != 'm') continue;
    std::stringstream parts(text.substr(at + 2, end - at - 2));
    for (std::string n; std::getline(parts, n, ';');)
      if (!n.empty()) numbers.push_back(std::stoi(n));
  }
  return numbers;
}

TEST_F(TerminalRun, ASixteenColourTerminalGetsTheSixteenStandardColours) {
  int status = 0;
  RunCommand("infocmp xterm-16color >/dev/null 2>&1", &status);
  if (status != 0) GTEST_SKIP() << "no terminfo entry for xterm-16color (ncurses-term)";
  TmuxPane pane(80, 25, {.environment = "TERM=xterm-16color"});
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
  // The font selector, in colour: foregrounds bright and dark, backgrounds bright and dark.
  std::vector<int> numbers;
  ASSERT_TRUE(pane.WaitFor([&] {
    numbers = ColourNumbers(pane.Tmux("capture-pane -p -e -t main"));
    const auto has = [&](int low, int high) {
      return std::any_of(numbers.begin(), numbers.end(),
                         [&](int n) { return n >= low && n <= high; });
    };
    return has(30, 37) && has(90, 97) && has(40, 47);
  })) << pane.Capture();
  for (const int n : numbers)
    EXPECT_TRUE(n == 0 || (n >= 30 && n <= 37) || n == 39 || (n >= 40 && n <= 47) || n == 49 ||
                (n >= 90 && n <= 97) || (n >= 100 && n <= 107))
        << "SGR " << n << " is not one of the 16 colours";
  pane.Signal(SIGTERM);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
  ExpectRestored(pane);
}

TEST_F(TerminalRun, ADumbTerminalIsRefusedInOneLineAndLeftAlone) {
  TmuxPane pane(80, 25, {.environment = "TERM=dumb"});
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
  EXPECT_EQ(pane.ExitStatus(), 2);
  const std::vector<std::string> lines = Lines(pane.Capture());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "korvan: the terminal (TERM=dumb) cannot place the cursor; try --window");
  EXPECT_EQ(lines[1].rfind("EXIT=", 0), 0u) << pane.Capture();
  ExpectRestored(pane);
}

TEST_F(TerminalRun, StopSignalsAndCrashesRestoreTheTerminal) {
  // Every signal whose default action ends the process. A crash restores the terminal too
  // and then dies of its signal, which the shell reports as 128 + its number like a stop.
  for (const int number : {SIGTERM, SIGHUP, SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM,
                           SIGPROF, SIGXCPU, SIGXFSZ, SIGRTMIN + 3}) {
    SCOPED_TRACE(strsignal(number));
    TmuxPane pane(80, 25);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
    pane.Signal(number);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
    EXPECT_EQ(pane.ExitStatus(), 128 + number);
    ExpectRestored(pane);
  }
}

TEST_F(TerminalRun, ASmallTerminalAsksForRoomAndTheProgramGoesOnWhenItIsLarger) {
  TmuxPane pane(60, 20);
  ASSERT_TRUE(pane.WaitFor([&] {
    std::string text = pane.Capture();
    for (char& c : text)
      if (c == '\n') c = ' ';
    return text.find("Please make the terminal larger") != std::string::npos &&
           text.find("this one is 60x20") != std::string::npos;
  })) << pane.Capture();
  pane.Resize(100, 30);
  ASSERT_TRUE(pane.WaitForText("Please make") ? pane.WaitFor([&] {
    return pane.Capture().find("Please make") == std::string::npos;
  })
                                              : true)
      << pane.Capture();
  // The font selector, centred: the keys work and lead on to the main menu.
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor(
      [&] {
        pane.Keys("Space");
        return pane.WaitFor([&] { return ShowsMainMenu(pane, 2, 10); }, 1500ms);
      },
      20s))
      << pane.Capture();
  // Resized again while running: the picture moves back to the corner.
  pane.Resize(80, 25);
  ASSERT_TRUE(pane.WaitFor([&] { return ShowsMainMenu(pane); })) << pane.Capture();
  pane.Signal(SIGTERM);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
  ExpectRestored(pane);
}

// The user's pictures folder, as user-dirs.dirs names it, under a home of the pane's own.
PaneSetup WithPicturesFolder() {
  PaneSetup setup;
  setup.environment = "HOME=\"$PWD/home\" XDG_CONFIG_HOME=\"$PWD/config\"";
  return setup;
}

void MakePicturesFolder(const fs::path& dir) {
  fs::create_directories(dir / "home" / "Pics");
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "user-dirs.dirs")
      << "# written by a test\nXDG_PICTURES_DIR=\"$HOME/Pics\"\n";
}

fs::path SavedPicture(const fs::path& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().extension() == ".png" && fs::file_size(entry.path(), ignored) > 0)
      return entry.path();
  return {};
}

TEST_F(TerminalRun, F12SavesThePictureInThePicturesFolderAndSaysSoAtOnceAndAtTheEnd) {
  // 80x26: the text picture leaves the bottom row free, and the notice shows there at once;
  // 80x25: no row is free, and the notice waits for the end.
  for (const int rows : {26, 25}) {
    SCOPED_TRACE(rows);
    TmuxPane pane(80, rows, WithPicturesFolder());
    MakePicturesFolder(pane.Directory());
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
    pane.Keys("F12");
    const fs::path pictures = pane.Directory() / "home" / "Pics";
    fs::path saved;
    ASSERT_TRUE(pane.WaitFor([&] { return !(saved = SavedPicture(pictures)).empty(); }))
        << "no picture in " << pictures;
    EXPECT_EQ(saved.filename().string().rfind("korvan-", 0), 0u) << saved;
    const std::string notice = "korvan: saved " + saved.string();
    if (rows == 26) {
      // The bottom row holds the notice, cut to the terminal's width.
      EXPECT_TRUE(pane.WaitFor([&] {
        std::string screen = pane.Capture();
        while (!screen.empty() && (screen.back() == '\n' || screen.back() == ' '))
          screen.pop_back();
        const std::string bottom = screen.substr(screen.rfind('\n') + 1);
        return bottom.size() > 30 && notice.rfind(bottom, 0) == 0;
      })) << pane.Capture();
    } else {
      EXPECT_EQ(pane.Capture().find("korvan: saved"), std::string::npos) << pane.Capture();
    }
    // A stop signal ends the run; the line about the picture follows on the main screen.
    EXPECT_TRUE(pane.InAlternateScreen());
    pane.Signal(SIGTERM);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
    EXPECT_NE(pane.Capture().find(notice), std::string::npos) << pane.Capture();
    ExpectRestored(pane);
  }
}

TEST_F(TerminalRun, ATerminalTooSmallSaysHowToLeaveAndItsQuitKeysRestoreTheTerminal) {
  // 80x24, the default size of many terminals: the message fits, and Esc, q and Ctrl+C end
  // the program at once with exit code 0.
  for (const char* key : {"Escape", "q", "C-c"}) {
    SCOPED_TRACE(key);
    TmuxPane pane(80, 24);
    const std::vector<std::string> message = terminal::RoomMessage(80, 24);
    ASSERT_TRUE(pane.WaitFor([&] {
      const std::vector<std::string> lines = Lines(pane.Capture());
      return lines.size() >= 2 && lines[0] == message[0] && lines[1] == message[1];
    })) << pane.Capture();
    EXPECT_NE(message[1].find("quits and restores the terminal"), std::string::npos);
    pane.Keys(key);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
    EXPECT_EQ(pane.ExitStatus(), 0);
    ExpectRestored(pane);
  }
}

TEST_F(TerminalRun, ATinyTerminalShowsTheWholeShortMessageWithoutScrolling) {
  TmuxPane pane(10, 5);
  const std::vector<std::string> message = terminal::RoomMessage(10, 5);
  ASSERT_FALSE(message.empty());
  ASSERT_TRUE(pane.WaitFor([&] {
    std::vector<std::string> lines = Lines(pane.Capture());
    lines.resize(message.size());
    return lines == message;
  })) << pane.Capture();
  pane.Keys("q");
  ASSERT_TRUE(pane.WaitFor([&] { return pane.RecordedStatus().has_value(); }));
  EXPECT_EQ(pane.RecordedStatus(), 0);
}

TEST_F(TerminalRun, AHangUpWithoutASignalEndsTheProgramAsAHangUpDoes) {
  // The script, the session's leader, ignores SIGHUP and stays: korvan gets no signal when
  // the terminal goes, only an end of input. It must end by itself (not spin), with 129.
  PaneSetup setup;
  setup.scriptIgnoresHangUp = true;
  TmuxPane pane(80, 25, setup);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
  pane.Tmux("kill-server");
  ASSERT_TRUE(pane.WaitFor([&] { return pane.RecordedStatus().has_value(); }))
      << "korvan still runs after the hang-up";
  EXPECT_EQ(pane.RecordedStatus(), 128 + SIGHUP);
  EXPECT_FALSE(pane.KorvanRuns());
}

TEST_F(TerminalRun, ASuspendGivesTheTerminalBackAndAContinueTakesItAndRedraws) {
  TmuxPane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
  // The font selector, drawn once and then still.
  const std::string selector = pane.SettledCapture();
  pane.Signal(SIGTSTP);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Format("#{alternate_on}") == "0"; }))
      << pane.Capture();
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(pane.Format("#{wrap_flag}"), "1");
  EXPECT_EQ(pane.SettingsNow(), pane.SettingsBefore());
  EXPECT_FALSE(pane.Ended());
  // Continued: raw mode and the alternate screen again, and the whole picture drawn anew.
  pane.Foreground();
  ASSERT_TRUE(pane.WaitFor([&] { return pane.InAlternateScreen() && pane.InRawMode(); }));
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Capture() == selector; })) << pane.Capture();
  // A stop it cannot see coming (SIGSTOP), the terminal cooked meanwhile, then a continue:
  // raw mode again.
  pane.Signal(SIGSTOP);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Stopped(); }));
  pane.CookTerminal();
  ASSERT_FALSE(pane.InRawMode());
  pane.Foreground();
  ASSERT_TRUE(pane.WaitFor([&] { return pane.InAlternateScreen() && pane.InRawMode(); }));
  // Enter arrives as Enter (not as a line feed of cooked mode): the selector closes.
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Capture() != selector; })) << pane.Capture();
  pane.Signal(SIGTERM);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
  EXPECT_EQ(pane.ExitStatus(), 128 + SIGTERM);
  ExpectRestored(pane);
}

TEST_F(TerminalRun, APastedFloodIsCutToTheKeyboardBufferAndEscWorksAtOnce) {
  TmuxPane pane(80, 25);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
  ToMainMenu(pane);
  // The first article of the first section: the reader takes one key per display frame.
  constexpr std::string_view kReader = "a r t i c l e   r e a d e r";
  ASSERT_TRUE(pane.WaitFor([&] {
    pane.Keys("Enter");
    return pane.WaitForText(kReader, 1500ms);
  })) << pane.Capture();
  // 35 KB of keys the reader ignores, then Esc: the reader is left within seconds, not after
  // it has worked through the paste (minutes). An Esc that finds the buffer still full is
  // lost, as on a PC, so it is pressed until the reader goes.
  pane.Paste(std::string(35000, 'x'));
  ASSERT_TRUE(pane.WaitFor(
      [&] {
        pane.Keys("Escape");
        return pane.WaitFor([&] { return pane.Capture().find(kReader) == std::string::npos; },
                            1500ms);
      },
      6s))
      << pane.Capture();
  pane.Signal(SIGTERM);
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
  ExpectRestored(pane);
}

TEST_F(TerminalRun, AStopDuringTheDataCheckOfAHugeFileEndsTheProgramPromptly) {
  // The first pack is 20 GB of zeros (a sparse file): its sum takes minutes.
  const fs::path data = fs::temp_directory_path() / ("korvan-huge-" + std::to_string(::getpid()));
  fs::create_directories(data);
  for (const auto& entry : fs::directory_iterator(KORVAN_DATA_DIR))
    fs::copy_file(entry.path(), data / entry.path().filename());
  fs::resize_file(data / "KOR_EDIT.PAK", std::uintmax_t{20} << 30);
  {
    PaneSetup setup;
    setup.dataDirectory = data.string();
    TmuxPane pane(80, 25, setup);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Started(); })) << pane.Capture();
    pane.Signal(SIGTERM);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Ended(); })) << pane.Capture();
    EXPECT_EQ(pane.ExitStatus(), 128 + SIGTERM);
    ExpectRestored(pane);
  }
  fs::remove_all(data);
}

}  // namespace
