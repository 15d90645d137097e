// SPDX-License-Identifier: MIT
// The one way every program here writes a file. The bytes go to a new temporary file in the
// target's folder, made exclusively and never through a link (O_CREAT | O_EXCL | O_NOFOLLOW,
// mode 0644 less the umask, or the mode of the file it replaces), and are written through its
// own descriptor; it is closed with every error checked, and only then renamed over the
// target. The target must be missing or a regular file: a symbolic link, a device, a FIFO, a
// socket or a folder is refused and left as it is. On any failure the temporary is removed,
// so nothing is left behind and an old file keeps its bytes.
//
// The temporary is named .NAME.PID-N.tmp after the target (N from 0, the first free one), so
// a name planted in the folder beforehand is passed over, never written through.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary unless it was committed.
  ~OutputFile();

  // Starts a file that will be `path`; false, with error() saying why, when the target is
  // refused or no temporary can be made next to it.
  bool Open(const std::string& path);
  // The same for a file that CommitNew will name: whatever `path` is now is not looked at.
  bool OpenNew(const std::string& path);
  // Appends bytes; false, with error() set, once a write has failed (later ones do nothing).
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Marks the file as failed, for an encoder that writes through Write and fails on its own.
  void Fail(const std::string& why);

  // Closes the temporary and renames it over the target; false, with error() set and the
  // temporary removed, when anything failed.
  bool Commit();
  // Closes the temporary and gives it the name `path` (in the folder Open named) only when
  // no entry has that name; `taken` says when one has, and the temporary is then kept for
  // another name. Used where an existing file must never be replaced (screenshots).
  bool CommitNew(const std::string& path, bool& taken);

  bool failed() const { return !error_.empty(); }
  // One line: why the file could not be written, without its name.
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string temporary_;
  int descriptor_ = -1;
  std::string error_;

  bool Close();
  void Discard();
  bool MakeTemporary(mode_t mode);
};

// Why `path` may not be replaced (a link, a device, a FIFO, a socket, a folder), or empty
// when it is missing or a regular file.
std::string RefusedTarget(const std::string& path);

// Writes all of `bytes` to `path` through an OutputFile, or to standard output when `path`
// is "-"; false, with `error` saying why, when it could not.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace files
