// SPDX-License-Identifier: MIT
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"

namespace files {

namespace {

// Carries an output file from a temporary to its final name. Open or OpenNew leads to
// MakeTemporary, Write fills the descriptor, and Commit or CommitNew closes it and moves the name
// into place. The fields hold the stage: descriptor_ is -1 once closed, temporary_ is non-empty
// while a file still waits to be renamed or removed, and any text in error_ stops further writes
// and makes Close discard the file.
constexpr int kTemporaryTries = 100;
// Cutting the name at 200 bytes leaves room for the dots, process id, number and suffix under the
// usual 255-byte limit on a name.
constexpr std::size_t kLongestBase = 200;  // of the target's name, in the temporary's

std::string Reason(int error) { return std::strerror(error); }

// The folder part of `path` ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameIn(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode must come from lstat, as it does in both callers; stat would follow a link and report
// its target instead.
std::string KindRefused(mode_t mode) {
  if (S_ISLNK(mode)) return "it is a symbolic link, which is not followed or replaced";
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file; left as it is";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file; left as it is";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file; left as it is";
  return "it is not a regular file; left as it is";
}

// One write may take only part of the data: if 4 of 10 bytes are accepted, the next round offers
// the remaining 6. A call interrupted by a signal is repeated.
bool WriteAll(int descriptor, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t n = ::write(descriptor, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero sets no errno, so EIO is reported and the loop cannot spin forever.
      error = n < 0 ? errno : EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string RefusedTarget(const std::string& path) {
  if (path.empty()) return "no file name";
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : Reason(errno);
  return S_ISREG(info.st_mode) ? "" : KindRefused(info.st_mode);
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path) {
  // Reusing the object drops an earlier temporary that was not committed.
  Discard();
  path_ = path;
  error_.clear();
  if (path.empty() || path.back() == '/') {
    error_ = "it names a directory";
    return false;
  }
  mode_t mode = 0644;
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      error_ = KindRefused(old.st_mode);
      return false;
    }
    mode = old.st_mode & 0777;  // a file replaced keeps its permissions
  } else if (errno != ENOENT) {
    error_ = Reason(errno);
    return false;
  }
  return MakeTemporary(mode);
}

bool OutputFile::OpenNew(const std::string& path) {
  Discard();
  path_ = path;
  error_.clear();
  if (path.empty() || path.back() == '/') {
    error_ = "it names a directory";
    return false;
  }
  return MakeTemporary(0644);
}

bool OutputFile::MakeTemporary(mode_t mode) {
  const std::string& path = path_;
  const std::string folder = FolderOf(path);
  // For out/a.png in process 41 the first candidate is out/.a.png.41-0.tmp. Staying in the
  // target's folder keeps both names on one file system, which rename and link need.
  const std::string stem =
      folder + "/." + NameIn(path).substr(0, kLongestBase) + "." + std::to_string(::getpid()) + "-";
  for (int n = 0; n < kTemporaryTries; ++n) {
    std::string candidate = stem + std::to_string(n) + ".tmp";
    const int descriptor =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
               static_cast<mode_t>(0644));
    if (descriptor >= 0) {
      descriptor_ = descriptor;
      temporary_ = std::move(candidate);
      // The umask trims the mode given to open but not the one given to fchmod, so a replaced 0755
      // file asks for exactly 0755.
      if (mode != 0644) ::fchmod(descriptor_, mode);
      return true;
    }
    if (errno == EEXIST || errno == ELOOP) continue;  // a name planted or left there
    error_ =
        "cannot make a file in " +
        (folder == "." ? std::string("the current folder") : "the folder " + Printable(folder)) +
        ": " + Reason(errno);
    return false;
  }
  error_ = "every temporary name beside it is taken";
  return false;
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (descriptor_ < 0 || failed()) {
    if (!failed()) error_ = "not open";
    return false;
  }
  int error = 0;
  if (!WriteAll(descriptor_, static_cast<const char*>(data), size, error)) {
    error_ = Reason(error);
    return false;
  }
  return true;
}

void OutputFile::Fail(const std::string& why) {
  // The first reason is kept. An empty one gets a text because failed() looks only at whether
  // error_ is empty.
  if (!failed()) error_ = why.empty() ? "the encoder failed" : why;
}

bool OutputFile::Close() {
  if (descriptor_ < 0) {
    if (!failed()) error_ = "not open";
    return false;
  }
  const int result = ::close(descriptor_);
  // Cleared before the result is checked, so that Discard does not close the same number a second
  // time.
  descriptor_ = -1;
  if (result != 0 && !failed()) error_ = Reason(errno);
  if (failed()) {
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::Commit() {
  // A failed Close has already discarded the temporary and left its reason in error_.
  if (descriptor_ >= 0 && !Close()) return false;
  if (temporary_.empty()) {
    if (!failed()) error_ = "not open";
    return false;
  }
  // The target may have changed since Open: it is looked at again just before the rename.
  if (std::string refused = RefusedTarget(path_); !refused.empty()) {
    error_ = std::move(refused);
    Discard();
    return false;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = Reason(errno);
    Discard();
    return false;
  }
  // With the name forgotten, a later Discard or the destructor has nothing to unlink.
  temporary_.clear();
  return true;
}

bool OutputFile::CommitNew(const std::string& path, bool& taken) {
  taken = false;
  // After a taken name the descriptor is already closed but temporary_ is still set, so the next
  // call skips Close and goes straight to the new name.
  if (descriptor_ >= 0 && !Close()) return false;
  if (temporary_.empty()) {
    if (!failed()) error_ = "not open";
    return false;
  }
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    temporary_.clear();
    path_ = path;
    return true;
  }
  int error = errno;
#else
  int error = ENOSYS;  // a C library without it (the WebAssembly builds)
#endif
  if (error == EINVAL || error == ENOSYS) {
    // A file system without the no-replace rename: a hard link is made only to a free name.
    if (::link(temporary_.c_str(), path.c_str()) == 0) {
      ::unlink(temporary_.c_str());
      // The link gave the data a second name, so unlinking the temporary one leaves the file under
      // path.
      temporary_.clear();
      path_ = path;
      return true;
    }
    error = errno;
  }
  // Both the no-replace rename and the link report an occupied name as EEXIST. error_ stays empty
  // here, which lets the caller try again.
  if (error == EEXIST) {
    taken = true;
    return false;
  }
  error_ = Reason(error);
  Discard();
  return false;
}

// Can be called at any stage, even repeatedly, since each half checks its own field. It leaves
// error_ alone, so the reason for a failure outlives the cleanup.
void OutputFile::Discard() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool WriteFile(const std::string& path, std::string_view bytes, std::string& error) {
  if (path == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      error = "standard output: " + Reason(errno);
      return false;
    }
    return true;
  }
  OutputFile file;
  // When a step fails, the destructor removes whatever temporary is left on return.
  if (!file.Open(path) || !file.Write(bytes) || !file.Commit()) {
    error = file.error();
    return false;
  }
  return true;
}

}  // namespace files
