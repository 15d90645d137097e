// korvan-artfile: builds the magazine's art file from its .kvs sources.
//
//   korvan-artfile build OUT.DAT a.kvs b.kvs c.kvs d.kvs   write the four records
//   korvan-artfile rows FILE.kvs                           print the piece's height
//   korvan-artfile --help | --version
//
// Output depends on the sources only, so a rebuild is byte-identical.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "korvan/version.h"
#include "tools/artfile/art_record.h"
#include "tools/artfile/kvs_art.h"

namespace {

constexpr int kPieceCount = 4;

constexpr const char* kUsage =
    "usage: korvan-artfile build OUT.DAT a.kvs b.kvs c.kvs d.kvs\n"
    "       korvan-artfile rows FILE.kvs\n"
    "\n"
    "  build     compile the four .kvs pieces, in record order, into the art file OUT.DAT\n"
    "  rows      print the height of one piece in rows\n"
    "  --help    this text\n"
    "  --version the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a source is malformed (FILE:LINE: message) or the\n"
    "output cannot be written, 2 when the command line is wrong.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

int Build(const std::string& outPath, const std::vector<std::string>& sources) {
  std::vector<std::uint8_t> file;
  file.reserve(kArtRecordBytes * kPieceCount);
  for (const std::string& source : sources) AppendArtRecord(ReadArtKvs(source), file);

  // Write under a temporary name first so a failed write leaves no half-built file.
  const std::string tempPath = outPath + ".tmp";
  std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out || std::rename(tempPath.c_str(), outPath.c_str()) != 0) {
    std::remove(tempPath.c_str());
    std::cerr << outPath << ": cannot write file\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "korvan-artfile " KORVAN_VERSION "\n";
    return 0;
  }
  try {
    if (args.size() == 2 + kPieceCount && args[0] == "build")
      return Build(args[1], {args.begin() + 2, args.end()});
    if (args.size() == 2 && args[0] == "rows") {
      std::cout << ReadArtKvs(args[1]).rows << '\n';
      return 0;
    }
  } catch (const KvsError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return Usage();
}
