// korvan-artfile: builds the magazine's art file from its .kvs sources.
//
//   korvan-artfile build OUT.DAT a.kvs b.kvs c.kvs d.kvs   write the four records
//   korvan-artfile rows FILE.kvs                           print the piece's height
//
// Output depends on the sources only, so a rebuild is byte-identical.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/artfile/art_record.h"
#include "tools/artfile/kvs_art.h"

namespace {

constexpr int kPieceCount = 4;

int Usage() {
  std::cerr << "usage: korvan-artfile build OUT.DAT a.kvs b.kvs c.kvs d.kvs\n"
               "       korvan-artfile rows FILE.kvs\n";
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
