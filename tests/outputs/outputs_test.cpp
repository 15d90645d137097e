// SPDX-License-Identifier: MIT
// Every program and command that writes a file, run against the targets a writer must never
// replace and the failures it must report: a symbolic link planted at the target and at the
// temporary's name, a FIFO, a device (made here with mknod, never a system device), a
// directory, a read-only folder, a full file system, and a full standard output. A target
// that is not a regular file is refused with a message and left as it is; a failed write
// leaves nothing behind and an old file whole; the exit status says so.
//
// Run as root, the read-only folder is tested with the permission override dropped from the
// command's capabilities, the full file system with a small tmpfs in a mount namespace of the
// test's own (else RLIMIT_FSIZE), and the device cases only where mknod is allowed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSource = KORVAN_SOURCE_DIR;

std::string Replaced(std::string text, const std::string& out) {
  for (std::size_t at; (at = text.find("{out}")) != std::string::npos;) text.replace(at, 5, out);
  return text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How a command is started.
struct Start {
  bool plantAtTemporary = false;  // a link at the name of its first temporary for the target
  fs::path target;                // (the target, for that name)
  fs::path victim;                // what the planted link points at
  bool withoutOverride = false;   // root without the permission override
  bool limitFileSize = false;     // RLIMIT_FSIZE of 16 bytes
  int standardOutput = -1;        // a descriptor for standard output; -1: a pipe
  bool ignorePipeSignal = false;
};

struct Ran {
  int status = -1;  // the exit status; 128 + N when killed by signal N
  bool hung = false;
  std::string out, err;
};

Ran RunCommand(const std::vector<std::string>& argv, const Start& start = {}) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (start.plantAtTemporary) {
      const fs::path planted =
          start.target.parent_path() /
          ("." + start.target.filename().string() + "." + std::to_string(getpid()) + "-0.tmp");
      if (symlink(start.victim.c_str(), planted.c_str()) != 0) _exit(120);
    }
    if (start.withoutOverride)
      for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) _exit(121);
    if (start.limitFileSize) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{16, 16};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
    }
    if (start.ignorePipeSignal) signal(SIGPIPE, SIG_IGN);
    dup2(start.standardOutput >= 0 ? start.standardOutput : outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Ran ran;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* texts[2] = {&ran.out, &ran.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      ran.hung = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ran;
}

// A command that writes one file, the target.
struct Writer {
  const char* name;
  const char* target;             // the output's file name
  std::vector<std::string> argv;  // "{out}" stands for the target's path
  std::string script;             // for korvan --headless: the script, "{out}" likewise
  int success = 0;                // the exit status of a good run
  int failure = 1;                // of a run whose output cannot be written
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

// Inputs some of the commands read, made once by the tools themselves, removed at the end.
struct InputsFolder {
  fs::path dir = fs::temp_directory_path() / ("korvan-writers-in-" + std::to_string(getpid()));
  InputsFolder() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto make = [](std::vector<std::string> argv) {
      const Ran ran = RunCommand(argv);
      EXPECT_EQ(ran.status, 0) << argv[1] << " " << argv[2] << ": " << ran.err;
    };
    make({KORVAN_ARTFILE, "export", kSource + "/assets/art/low_tide.kvs", dir / "in.ans"});
    make({KORVAN_ARTFILE, "font-export", kSource + "/assets/fonts/system.bdf", dir / "in.psf"});
    make({KORVAN_ASSETS, "export", "MainMenuScreen", dir / "in.crunched"});
    make({KORVAN_ASSETS, "export", "IntroScreen1", dir / "in.bin"});
  }
  ~InputsFolder() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

const fs::path& Inputs() {
  static const InputsFolder folder;
  return folder.dir;
}

std::vector<Writer> AllWriters() {
  const std::string in = Inputs().string();
  const std::string fonts = kSource + "/assets/fonts/";
  const std::string art = kSource + "/assets/art/";
  const std::vector<std::string> korvan = {KORVAN, "--headless", "--data", kSource + "/data",
                                           "--script"};
  return {
      {"korvan dump", "out.json", korvan, "idle\ndump {out}\n", 125, 2},
      {"korvan screenshot", "out.png", korvan, "idle\nscreenshot {out}\n", 125, 2},
      {"korvan record", "out.gif", korvan, "record {out}\nwait 300\nstop\n", 125, 2},
      {"korvan-artfile build",
       "out.dat",
       {KORVAN_ARTFILE, "build", "{out}", art + "iron_gate.kvs", art + "black_sun.kvs",
        art + "rust_age.kvs", art + "low_tide.kvs"}},
      {"korvan-artfile export",
       "out.xb",
       {KORVAN_ARTFILE, "export", art + "low_tide.kvs", "{out}"}},
      {"korvan-artfile import", "out.kvs", {KORVAN_ARTFILE, "import", in + "/in.ans", "{out}"}},
      {"korvan-artfile preview",
       "out.png",
       {KORVAN_ARTFILE, "preview", art + "low_tide.kvs", "{out}"}},
      {"korvan-artfile font-export",
       "out.f16",
       {KORVAN_ARTFILE, "font-export", fonts + "system.bdf", "{out}"}},
      {"korvan-artfile font-import",
       "out.bdf",
       {KORVAN_ARTFILE, "font-import", in + "/in.psf", "{out}"}},
      {"korvan-assets export (20 bytes)",
       "out.dat",
       {KORVAN_ASSETS, "export", "SectionCodes", "{out}"}},
      {"korvan-assets export .xb", "out.xb", {KORVAN_ASSETS, "export", "HelpScreen", "{out}"}},
      {"korvan-assets preview", "out.png", {KORVAN_ASSETS, "preview", "EndScreen", "{out}"}},
      {"korvan-assets uncrunch",
       "out.bin",
       {KORVAN_ASSETS, "uncrunch", in + "/in.crunched", "{out}"}},
      {"korvan-assets crunch", "out.crunched", {KORVAN_ASSETS, "crunch", in + "/in.bin", "{out}"}},
      {"korvan-icon png", "out.png", {KORVAN_ICON, "png", "48", "{out}"}},
      {"korvan-icon svg", "out.svg", {KORVAN_ICON, "svg", "{out}"}},
      {"fontc",
       "out.cpp",
       {KORVAN_FONTC, "{out}", in + "/rom.cpp", fonts + "razorline_prime.bdf",
        fonts + "hollow_circuit.bdf", fonts + "slabbed_blox.bdf", fonts + "crown_gothika.bdf",
        fonts + "system.bdf", fonts + "viewer/vga14.bdf", fonts + "viewer/vga8.bdf"}},
      {"fontc --code-pages",
       "out.cpp",
       {KORVAN_FONTC, "--code-pages", "{out}", fonts + "viewer/code_pages8.bdf",
        fonts + "viewer/code_pages14.bdf", fonts + "viewer/code_pages16.bdf"}},
      {"artc", "out.cpp", {KORVAN_ARTC, "--assets", kSource + "/assets", "--output", "{out}"}},
      {"korvan-datasums", "out.cpp", {KORVAN_DATASUMS, "{out}", kSource + "/data"}},
  };
}

// The run of `writer` with its output at `target`.
Ran RunWriter(const Writer& writer, const fs::path& target, const Start& start = {}) {
  std::vector<std::string> argv;
  for (const std::string& arg : writer.argv) argv.push_back(Replaced(arg, target.string()));
  if (!writer.script.empty()) {
    const fs::path script = Inputs() / "script.txt";
    std::ofstream(script) << Replaced(writer.script, target.string());
    argv.push_back(script.string());
  }
  return RunCommand(argv, start);
}

// The names in `folder`.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    names.insert(entry.path().filename().string());
  return names;
}

// Whether this process may take a capability away from a command it starts (root only).
bool CanDropOverride() {
  if (geteuid() != 0) return false;
  const Ran ran = RunCommand({"/bin/true"}, Start{.withoutOverride = true});
  return ran.status == 0;
}

bool MountSmallTmpfs(const fs::path& folder) {
  static const bool ownNamespace =
      unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ownNamespace && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
}

// Fills the file system `folder` is on until it takes no more.
void Fill(const fs::path& folder) {
  const int fd = open((folder / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::vector<char> block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

class FileWriters : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("korvan-writers-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "victim");
    std::ofstream(Victim()) << "precious";
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  // A fresh folder for one case.
  fs::path Folder(const std::string& name) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    return folder;
  }
  fs::path Victim() const { return root_ / "victim" / "file"; }

  // The run failed with a message naming the target and `why`, and the victim is untouched.
  void ExpectRefused(const Ran& ran, const fs::path& target, const std::string& why) {
    const Writer& writer = GetParam();
    EXPECT_FALSE(ran.hung);
    EXPECT_EQ(ran.status, writer.failure) << ran.err;
    EXPECT_NE(ran.err.find(target.string()), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find(why), std::string::npos) << ran.err;
    EXPECT_EQ(ReadText(Victim()), "precious");
  }

  fs::path root_;
};

TEST_P(FileWriters, WriteAWholeFileOverNothingButARegularFileAndReportEveryFailure) {
  const Writer& writer = GetParam();
  {
    SCOPED_TRACE("no file there");
    const fs::path folder = Folder("missing"), target = folder / writer.target;
    const Ran ran = RunWriter(writer, target);
    EXPECT_EQ(ran.status, writer.success) << ran.err;
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_GT(fs::file_size(target), 0u);
    EXPECT_EQ(Entries(folder), std::set<std::string>{writer.target});
  }
  {
    SCOPED_TRACE("an old file, replaced with its permissions kept");
    const fs::path folder = Folder("old"), target = folder / writer.target;
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const Ran ran = RunWriter(writer, target);
    EXPECT_EQ(ran.status, writer.success) << ran.err;
    EXPECT_NE(ReadText(target), "old");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries(folder), std::set<std::string>{writer.target});
  }
  {
    SCOPED_TRACE("a symbolic link at the target");
    const fs::path folder = Folder("link"), target = folder / writer.target;
    fs::create_symlink(Victim(), target);
    const Ran ran = RunWriter(writer, target);
    ExpectRefused(ran, target, "it is a symbolic link");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(Entries(folder), std::set<std::string>{writer.target});
  }
  {
    SCOPED_TRACE("a symbolic link planted at the temporary's name");
    const fs::path folder = Folder("planted"), target = folder / writer.target;
    const Ran ran = RunWriter(
        writer, target, Start{.plantAtTemporary = true, .target = target, .victim = Victim()});
    EXPECT_EQ(ran.status, writer.success) << ran.err;
    EXPECT_EQ(ReadText(Victim()), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_GT(fs::file_size(target), 0u);
    // The planted link is passed over and stays; nothing else is left.
    const std::set<std::string> entries = Entries(folder);
    EXPECT_EQ(entries.size(), 2u);
    for (const std::string& name : entries) {
      if (name == writer.target) continue;
      EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    }
  }
  {
    SCOPED_TRACE("a FIFO");
    const fs::path folder = Folder("fifo"), target = folder / writer.target;
    ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
    const Ran ran = RunWriter(writer, target);
    ExpectRefused(ran, target, "it is a FIFO");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
    EXPECT_EQ(Entries(folder), std::set<std::string>{writer.target});
  }
  {
    SCOPED_TRACE("a device, made here");
    const fs::path folder = Folder("device"), target = folder / writer.target;
    if (mknod(target.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0) {
      const Ran ran = RunWriter(writer, target);
      ExpectRefused(ran, target, "it is a device");
      struct stat info {};
      ASSERT_EQ(lstat(target.c_str(), &info), 0);
      EXPECT_TRUE(S_ISCHR(info.st_mode));
      EXPECT_EQ(info.st_rdev, makedev(1, 3));
      EXPECT_EQ(Entries(folder), std::set<std::string>{writer.target});
    } else {
      std::cout << "device case left out: mknod is not allowed here\n";
    }
  }
  {
    SCOPED_TRACE("a directory");
    const fs::path folder = Folder("directory"), target = folder / writer.target;
    fs::create_directory(target);
    const Ran ran = RunWriter(writer, target);
    ExpectRefused(ran, target, "it is a directory");
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
  }
  {
    SCOPED_TRACE("a read-only folder");
    const fs::path folder = Folder("read-only"), target = folder / writer.target;
    std::ofstream(target) << "old";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec);
    if (geteuid() != 0 || CanDropOverride()) {
      const Ran ran = RunWriter(writer, target, Start{.withoutOverride = geteuid() == 0});
      ExpectRefused(ran, target, "Permission denied");
      EXPECT_EQ(ReadText(target), "old");
      EXPECT_EQ(Entries(folder), std::set<std::string>{writer.target});
    } else {
      std::cout << "read-only folder left out: root here cannot drop its permission override\n";
    }
  }
  {
    SCOPED_TRACE("a full file system");
    const fs::path folder = Folder("full"), target = folder / writer.target;
    const bool tmpfs = MountSmallTmpfs(folder);
    std::ofstream(target) << "old";
    if (tmpfs) Fill(folder);
    const std::set<std::string> before = Entries(folder);
    const Ran ran = RunWriter(writer, target, Start{.limitFileSize = !tmpfs});
    ExpectRefused(ran, target, tmpfs ? "No space left on device" : "File too large");
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(Entries(folder), before);
    if (tmpfs) umount(folder.c_str());
  }
}

std::string NameOf(const ::testing::TestParamInfo<Writer>& info) {
  std::string name;
  for (const char c : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FileWriters, ::testing::ValuesIn(AllWriters()), NameOf);

// Commands that write to standard output: a full one gives exit status 2 and a message.
TEST(FullStandardOutput, GivesExitStatusTwoAndAMessage) {
  const fs::path folder =
      fs::temp_directory_path() / ("korvan-full-out-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A full device of the test's own where mknod is allowed, else a pipe nobody reads.
  const fs::path full = folder / "full";
  int out = -1;
  int unread[2] = {-1, -1};
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
    out = open(full.c_str(), O_WRONLY);
  } else if (pipe(unread) == 0) {
    close(unread[0]);
    out = unread[1];
  }
  ASSERT_GE(out, 0);
  const std::string art = kSource + "/assets/art/";
  const std::string data = kSource + "/data/";
  const std::vector<std::vector<std::string>> commands = {
      {KORVAN, "--help"},
      {KORVAN, "--version"},
      {KORVAN_ASSETS, "list"},
      {KORVAN_ASSETS, "--help"},
      {KORVAN_ASSETS, "export", "SectionCodes", "-"},
      {KORVAN_PACK, "--help"},
      {KORVAN_PACK, "stats", data + "KOR_EDIT.PAK"},
      {KORVAN_PACK, "check", data + "KOR_EDIT.PAK"},
      {KORVAN_ARTFILE, "--help"},
      {KORVAN_ARTFILE, "--version"},
      {KORVAN_ARTFILE, "rows", art + "low_tide.kvs"},
      {KORVAN_ARTFILE, "import", Inputs().string() + "/in.ans", "-"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[1]);
    const Ran ran = RunCommand(command, Start{.standardOutput = out, .ignorePipeSignal = true});
    EXPECT_EQ(ran.status, 2) << ran.err;
    EXPECT_NE(ran.err.find("cannot write to standard output"), std::string::npos) << ran.err;
  }
  close(out);
  fs::remove_all(folder);
}

}  // namespace
