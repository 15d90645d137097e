// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "platform/input_file.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

pc::Machine& M() { return pc::CurrentMachine(); }
std::uint16_t& Pending() { return M().ioResult; }

std::uint16_t DosError(int error) {
  switch (error) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kErrorAccessDenied;
    default:
      return kErrorDeviceReadFault;
  }
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Opens the regular file at `path` for reading, never waiting (platform/input_file.h):
// anything but a regular file is access denied.
std::uint16_t OpenRegularFile(const std::string& path, int& descriptor) {
  const files::OpenedFile opened = files::OpenRegularFile(path);
  if (opened.descriptor < 0) return opened.error != 0 ? DosError(opened.error) : kErrorAccessDenied;
  descriptor = opened.descriptor;
  return 0;
}

// A data directory that may be searched but not listed: the name is tried as it is given,
// then in lower and in upper case.
std::uint16_t OpenWithoutListing(const std::string& directory, std::string_view name,
                                 int& descriptor) {
  std::string lower(name), upper(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& candidate : {std::string(name), lower, upper}) {
    std::string path = directory;
    path += '/';
    path += candidate;
    const std::uint16_t error = OpenRegularFile(path, descriptor);
    if (error != kErrorFileNotFound) return error;
  }
  return kErrorFileNotFound;
}

// Opens the one file of the data directory that answers to `name`, compared without regard
// to case. Names never reach outside the directory: a name with a path separator is not
// found. When two entries answer to one name (KOR_EDIT.PAK and kor_edit.pak) the name stands
// for neither, so every reader, whatever case it spells the name in, gets the same file or
// none.
std::uint16_t OpenDataFile(std::string_view name, int& descriptor) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
    return kErrorFileNotFound;
  const std::string& directory = M().settings().dataDirectory;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr)
    return errno == EACCES ? OpenWithoutListing(directory, name, descriptor) : kErrorPathNotFound;
  std::string found;
  int answers = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!SameNameIgnoringCase(entry->d_name, name)) continue;
    found = entry->d_name;
    ++answers;
  }
  closedir(dir);
  if (answers == 0) return kErrorFileNotFound;
  if (answers > 1) return kErrorAccessDenied;
  return OpenRegularFile(directory + "/" + found, descriptor);
}

void Fail(std::uint16_t error) {
  if (Pending() == 0) Pending() = error;
}

// Reads more of a text file into its buffer; false at the end or on an error.
bool Refill(TextFile& file) {
  if (file.endOfFile) return false;
  std::uint8_t chunk[4096];
  const ssize_t got = read(file.descriptor, chunk, sizeof chunk);
  if (got < 0) {
    Fail(DosError(errno));
    file.endOfFile = true;
    return false;
  }
  if (got == 0) {
    file.endOfFile = true;
    return false;
  }
  file.buffer.erase(file.buffer.begin(),
                    file.buffer.begin() + static_cast<std::ptrdiff_t>(file.position));
  file.position = 0;
  file.buffer.insert(file.buffer.end(), chunk, chunk + got);
  const std::uint64_t before = file.bytesRead;
  file.bytesRead += static_cast<std::uint64_t>(got);
  if (file.bytesRead / pc::kFileTurnBytes != before / pc::kFileTurnBytes)
    M().Poll(0, pc::PollKind::FileRead);
  return true;
}

// The next byte without consuming it; -1 at the end of the file.
int PeekByte(TextFile& file) {
  while (file.position >= file.buffer.size())
    if (!Refill(file)) return -1;
  return file.buffer[file.position];
}

bool UsableText(TextFile& file) {
  if (Pending() != 0) return false;
  if (file.descriptor < 0) {
    Fail(kErrorFileNotOpen);
    return false;
  }
  return true;
}

}  // namespace

void CheckIo() {
  const std::uint16_t error = Pending();
  if (error == 0) return;
  Pending() = 0;
  RuntimeError(error);
}

std::uint16_t OpenTextFile(TextFile& file, std::string_view name) {
  if (Pending() != 0) {
    const std::uint16_t error = Pending();
    Pending() = 0;
    return error;
  }
  file = TextFile{};
  int fd = -1;
  const std::uint16_t error = OpenDataFile(name, fd);
  if (error == 0) file.descriptor = fd;
  return error;
}

void OpenTextFileChecked(TextFile& file, std::string_view name) {
  if (Pending() == 0) {
    file = TextFile{};
    int fd = -1;
    const std::uint16_t error = OpenDataFile(name, fd);
    if (error == 0) {
      file.descriptor = fd;
    } else {
      Fail(error);
    }
  }
  CheckIo();
}

std::uint8_t ReadTextLine(TextFile& file, char* destination, std::uint8_t capacity) {
  std::uint8_t stored = 0;
  if (UsableText(file)) {
    for (int next = PeekByte(file); next >= 0 && next != 13 && next != 26; next = PeekByte(file)) {
      if (stored < capacity) destination[stored++] = static_cast<char>(next);
      ++file.position;
    }
    if (PeekByte(file) == 13) {
      ++file.position;
      if (PeekByte(file) == 10) ++file.position;
    }
  }
  CheckIo();
  return stored;
}

std::uint8_t ReadTextChar(TextFile& file) {
  std::uint8_t value = 26;
  if (UsableText(file)) {
    const int next = PeekByte(file);
    if (next >= 0) {
      value = static_cast<std::uint8_t>(next);
      ++file.position;
    }
  }
  CheckIo();
  return value;
}

bool AtEndOfText(TextFile& file) {
  bool atEnd = true;
  if (UsableText(file)) {
    const int next = PeekByte(file);
    atEnd = next < 0 || next == 26;
  }
  CheckIo();
  return atEnd;
}

// Closing releases the descriptor even while an error is pending, so a failed read never
// leaks it; the pending error itself is kept.
void CloseTextFile(TextFile& file) {
  if (file.descriptor >= 0) {
    if (close(file.descriptor) != 0) Fail(DosError(errno));
  } else {
    Fail(kErrorFileNotOpen);
  }
  file = TextFile{};
  CheckIo();
}

void OpenRecordFileUnchecked(RecordFile& file, std::string_view name, std::uint32_t recordSize) {
  if (Pending() != 0) return;
  file = RecordFile{};
  file.recordSize = recordSize;
  int fd = -1;
  const std::uint16_t error = OpenDataFile(name, fd);
  if (error != 0) {
    Fail(error);
    return;
  }
  file.descriptor = fd;
}

void SeekRecordUnchecked(RecordFile& file, std::uint32_t record) {
  if (Pending() != 0) return;
  if (file.descriptor < 0) {
    Fail(kErrorFileNotOpen);
    return;
  }
  file.nextByte = static_cast<std::uint64_t>(record) * file.recordSize;
}

void ReadRecordUnchecked(RecordFile& file, std::uint8_t* buffer) {
  if (Pending() != 0) return;
  if (file.descriptor < 0) {
    Fail(kErrorFileNotOpen);
    return;
  }
  std::uint32_t done = 0;
  while (done < file.recordSize) {
    const ssize_t got = pread(file.descriptor, buffer + done, file.recordSize - done,
                              static_cast<off_t>(file.nextByte + done));
    if (got < 0) {
      Fail(DosError(errno));
      return;
    }
    if (got == 0) break;
    done += static_cast<std::uint32_t>(got);
  }
  file.nextByte += done;
  if (done < file.recordSize) Fail(kErrorShortRead);
}

void CloseRecordFileUnchecked(RecordFile& file) {
  if (file.descriptor >= 0) {
    if (close(file.descriptor) != 0) Fail(DosError(errno));
  } else {
    Fail(kErrorFileNotOpen);
  }
  file = RecordFile{};
}
