// SPDX-License-Identifier: MIT
// Opening a file named from outside for reading without ever waiting: the name is looked at
// first and only a regular file is opened (a FIFO or a device is never opened at all), with
// O_NONBLOCK in case the entry was replaced in between, and the descriptor opened must be
// that same regular file. The data files, the viewer and every tool read their inputs so.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace files {

// The most a program reads of one input file: more than the largest picture the readers
// build (1000 x 10000 cells and their SAUCE record), and far more than any source or pack.
inline constexpr std::size_t kMostInputBytes = 32 * 1024 * 1024;

struct OpenedFile {
  int descriptor = -1;  // -1 when not opened
  int error = 0;        // the errno of a failure; 0 when the name is not a regular file
  std::string why;      // one line, without the name: why it was not opened
};

// Opens the regular file at `path` for plain (blocking) reads, which never wait on a
// regular file.
OpenedFile OpenRegularFile(const std::string& path);

struct FileBytes {
  bool opened = false;  // it was opened (a failure after is a read error)
  bool read = false;    // the bytes are the file's (or, `cut`, its first `limit`)
  bool cut = false;     // the file holds more than `limit` bytes
  std::vector<unsigned char> bytes;
  std::string why;  // when not read: one line, without the name
};

// The bytes of the regular file at `path`, at most `limit` of them.
FileBytes ReadRegularFile(const std::string& path, std::size_t limit);

// What failed, as a message says it after the file's name: "cannot open: why" or
// "cannot read: why".
std::string Failure(const FileBytes& file);

// The same as text; `why` set (as Failure says it, or "larger than N bytes") and empty text
// when it cannot be read or holds more than `limit` bytes.
std::string ReadRegularText(const std::string& path, std::size_t limit, std::string& why);

}  // namespace files
