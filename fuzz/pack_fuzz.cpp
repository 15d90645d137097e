// SPDX-License-Identifier: MIT
// libFuzzer target for the reading of article packs: any bytes, written as the four packs,
// give a catalogue of at most six entries per section and articles of at most 199 body lines,
// without hanging, writing outside the title table or text block, or keeping heap blocks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "content/article_text.h"
#include "content/catalogue.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "state/program_state.h"

namespace {

// Just room for the title table and one text block.
constexpr std::size_t kHeapBytes = 16 * 1024;
constexpr PackLine kUnused = -999;

// The packs live in a directory of this process only while one input is read.
const std::filesystem::path& DataDirectory() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvan-pack-fuzz-" + std::to_string(getpid()));
  return dir;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// A byte 1 of the input stands for the terminator text, so the fuzzer finds articles quickly.
std::string Expand(std::string_view pack) {
  std::string bytes;
  for (const char c : pack) {
    if (c == '\x01') {
      bytes += "xxkorvanxx";
    } else {
      bytes += c;
    }
  }
  return bytes;
}

// The input is the four packs in section order, separated by two zero bytes; the last pack
// takes the rest.
void WritePacks(std::string_view input) {
  for (int section = 1; section <= 4; ++section) {
    std::string_view pack = input;
    if (section < 4) {
      const std::size_t cut = input.find(std::string_view("\0\0", 2));
      pack = input.substr(0, cut);
      input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
    }
    const std::string bytes = Expand(pack);
    std::ofstream(DataDirectory() / PackFileName(section), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

void ReadEveryArticle(pc::Machine& machine) {
  ProgramState state;
  state.titles = AllocBlock(kTitleTableBytes);
  for (auto& row : state.startLine) row.fill(kUnused);
  FillArtworkTitles(state);
  BuildCatalogue(state);
  for (int section = 1; section <= 4; ++section) {
    const int count = state.articleCount[static_cast<std::size_t>(section - 1)];
    Check(count >= 1 && count <= kEntriesPerSection);
    for (int entry = count + 1; entry <= 10; ++entry)
      Check(state.startLine[static_cast<std::size_t>(section - 1)]
                           [static_cast<std::size_t>(entry - 1)] == kUnused);
    for (int article = 1; article <= count; ++article) {
      ReadArticle(state, section, article);
      Check(state.lineCount >= 0 && state.lineCount < kTextSlots);
      Check(ArticleLine(state, state.lineCount + 1) == "xxkorvanxx");
      for (int slot = 1; slot <= state.lineCount; ++slot)
        Check(ArticleLine(state, slot).length <= 76);
      FreeBlock(state.articleText, kArticleTextBytes);
    }
  }
  Check(state.articleCount[4] == 4 && TitleOf(state, 5, 1).length == 19);  // section 5 untouched
  FreeBlock(state.titles, kTitleTableBytes);
  Check(machine.heap.InUse().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(DataDirectory());
  WritePacks(std::string_view(reinterpret_cast<const char*>(data), size));
  pc::MachineSettings settings;
  settings.dataDirectory = DataDirectory().string();
  settings.heapBytes = kHeapBytes;
  pc::Machine machine(settings);
  pc::MachineScope scope(machine);
  try {
    ReadEveryArticle(machine);
  } catch (const pc::ProgramStop&) {
    // A runtime error is a defined end of the program, not a fault.
  }
  std::filesystem::remove_all(DataDirectory());
  return 0;
}
