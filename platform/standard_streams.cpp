// SPDX-License-Identifier: MIT
#include "platform/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace files {

namespace {

constexpr int kExitCannotWrite = 2;

}  // namespace

int FinishStandardStreams(int status, std::string_view program) {
  // The C++ streams write through stdio's buffers (they stay synchronised with them).
  std::cout.flush();
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  const int flushError = errno;
  const bool outFailed = flushFailed || std::ferror(stdout) != 0 || std::cout.fail();
  if (outFailed) {
    // An earlier write's error number is gone by now; the flush's own is known.
    std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n",
                 static_cast<int>(program.size()), program.data(),
                 flushFailed && flushError != 0 ? std::strerror(flushError) : "a write failed");
  }
  std::cerr.flush();
  const bool errFailed = std::fflush(stderr) != 0 || std::ferror(stderr) != 0 || std::cerr.fail();
  if ((outFailed || errFailed) && status < kExitCannotWrite) return kExitCannotWrite;
  return status;
}

}  // namespace files
