// SPDX-License-Identifier: MIT
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace files {

namespace {

// Opens a path only when it names a regular file, and reads it up to a limit. ReadRegularFile
// reads and closes the descriptor OpenRegularFile gives it, and ReadRegularText turns that result
// into text or a reason. A failure comes back as words in the result, which the caller has to look
// at.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path) {
  OpenedFile opened;
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    opened.error = errno;
    opened.why = std::strerror(errno);
    return opened;
  }
  if (!S_ISREG(named.st_mode)) {
    // The error number stays 0 here, which tells a wrong kind of file from a failed system call;
    // platform/files.cpp reports it as access denied.
    opened.why = KindOf(named.st_mode);
    return opened;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    opened.error = errno;
    opened.why = std::strerror(errno);
    return opened;
  }
  struct stat same {};
  // Device and inode together identify a file, so a mismatch means the path led elsewhere between
  // the stat and the open.
  if (::fstat(fd, &same) != 0 || !S_ISREG(same.st_mode) || same.st_dev != named.st_dev ||
      same.st_ino != named.st_ino) {
    ::close(fd);
    opened.why = "it was replaced while it was opened";
    return opened;
  }
  // Reads of a regular file do not wait anyway; plain reads from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  opened.descriptor = fd;
  return opened;
}

FileBytes ReadRegularFile(const std::string& path, std::size_t limit) {
  FileBytes file;
  OpenedFile opened = OpenRegularFile(path);
  if (opened.descriptor < 0) {
    file.why = std::move(opened.why);
    return file;
  }
  file.opened = true;
  unsigned char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(opened.descriptor, chunk, sizeof chunk);
    // A signal that came before any byte was read is no failure, so the read is made again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.why = std::string(std::strerror(errno)) + " after " + std::to_string(file.bytes.size()) +
                 " bytes";
      ::close(opened.descriptor);
      return file;
    }
    if (n == 0) break;
    // Cannot wrap, as no more than the room left is ever added. With limit 100 and 100 bytes held,
    // room is 0: one further byte sets cut, while the end of the file leaves it false.
    const std::size_t room = limit - file.bytes.size();
    const auto got = static_cast<std::size_t>(n);
    file.bytes.insert(file.bytes.end(), chunk, chunk + std::min(got, room));
    if (got > room) {
      file.cut = true;
      break;
    }
  }
  ::close(opened.descriptor);
  file.read = true;
  return file;
}

std::string Failure(const FileBytes& file) {
  return (file.opened ? "cannot read: " : "cannot open: ") + file.why;
}

std::string ReadRegularText(const std::string& path, std::size_t limit, std::string& why) {
  FileBytes file = ReadRegularFile(path, limit);
  if (!file.read) {
    why = Failure(file);
    return {};
  }
  if (file.cut) {
    why = "larger than " + std::to_string(limit) + " bytes";
    return {};
  }
  // An empty reason is how a caller tells an empty file from a failure.
  why.clear();
  return std::string(file.bytes.begin(), file.bytes.end());
}

}  // namespace files
