// SPDX-License-Identifier: MIT
#include "host/headless/run_headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/headless/headless_host.h"
#include "host/program_runner.h"
#include "platform/printable.h"

namespace headless {

namespace {

constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

// The script's text: a regular file, a pipe or a terminal (so /dev/stdin works) of at most
// kMaxScriptBytes. Empty, with `why` set, when it cannot be read or is refused.
std::optional<std::string> ReadScript(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    why = "it is a directory";
  } else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode) &&
             ::isatty(fd) == 0) {
    why = "not a file, a pipe or a terminal";
  } else if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) {
    why = "larger than 16 MB";
  } else {
    // Read one byte more than allowed, to see a pipe that brings more.
    text.emplace();
    char buffer[65536];
    while (text->size() <= kMaxScriptBytes) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        text.reset();
        break;
      }
      if (n == 0) break;
      text->append(buffer, static_cast<std::size_t>(n));
    }
    if (text && text->size() > kMaxScriptBytes) {
      why = "larger than 16 MB";
      text.reset();
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

int RunHeadless(const host::HostOptions& options) {
  const std::string name = Printable(options.script);
  std::string why;
  const std::optional<std::string> text = ReadScript(options.script, why);
  if (!text) {
    std::fprintf(stderr, "korvan: cannot read script %s: %s\n", name.c_str(), why.c_str());
    return 2;
  }
  ParsedScript script = ParseScript(*text);
  if (!script.error.empty()) {
    std::fprintf(stderr, "korvan: %s: %s\n", name.c_str(), script.error.c_str());
    return 2;
  }

  host::MagazineRun run(options, pc::ClockKind::Virtual, pc::FullBufferRule::Wait);
  HeadlessHost frontend(std::move(script), name, run.machine(), run.state());
  return run.Run(frontend).exitCode;
}

}  // namespace headless
