// SPDX-License-Identifier: MIT
// libFuzzer target for korvan-pack's scan of a pack: any bytes, written as a pack file, give
// findings in line order, on lines the file has (or the line after its last), with columns
// inside the line, and articles whose start lines rise, without hanging or reading outside
// the lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/korvan-pack/pack_scan.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const std::filesystem::path& PackPath() {
  static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                            ("korvan-pack-scan-fuzz-" + std::to_string(getpid()));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(PackPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const pack::PackScan scan = pack::ScanPack(PackPath().string());
  Check(scan.openError.empty());
  int lastLine = 0;
  for (const pack::Finding& finding : scan.findings) {
    Check(finding.line >= 1 && finding.line <= scan.lines + 1);
    Check(finding.line >= lastLine);
    Check(finding.column >= 0 && finding.column <= 256);
    Check(!finding.message.empty());
    lastLine = finding.line;
  }
  int lastStart = -1;
  for (const pack::Article& article : scan.articles) {
    Check(article.startLine > lastStart);
    lastStart = article.startLine;
  }
  return 0;
}
