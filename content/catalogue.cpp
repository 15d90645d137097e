// SPDX-License-Identifier: MIT
#include "content/catalogue.h"

#include "platform/files.h"
#include "resources/resources.h"

namespace {

// Fills the title and count tables in ProgramState for five sections. Sections 1 to 4 are scanned
// line by line from their packs, which also gives the start lines ReadArticle skips to; section 5
// gets four fixed titles and no start lines. Section and entry numbers count from 1, array indexes
// from 0.
constexpr std::string_view kTerminator = "xxkorvanxx";

// Reads one line into a scratch string of capacity 255.
HeaderLine ReadScratch(TextFile& file) {
  HeaderLine line;
  line.length = ReadTextLine(file, line.text.data(), 255);
  return line;
}

}  // namespace

// Only an exact match of the whole line counts, so a trailing space or other case makes it body
// text.
bool IsTerminator(std::string_view line) { return line == kTerminator; }

std::string PackFileName(int section) {
  return "KOR_" + std::string(SectionCodes[static_cast<std::size_t>(section - 1)].view()) + ".PAK";
}

void BuildCatalogue(ProgramState& state) {
  for (int s = 1; s <= 4; ++s) {
    std::uint8_t& count = state.articleCount[static_cast<std::size_t>(s - 1)];
    count = 0;
    TextFile pack;
    OpenTextFileChecked(pack, PackFileName(s));
    PackLine lineCounter = 0;
    bool finished = false;
    while (!finished) {
      // A seventh article is read like the others but not stored.
      const bool stored = count < kEntriesPerSection;
      if (stored) {
        ++count;
        // Lines before this article, from 0: after a first article with 10 body lines the second
        // starts at 3 + 10 + 1 = 14.
        state.startLine[static_cast<std::size_t>(s - 1)][count - 1] = lineCounter;
        CatalogueTitle& title = TitleOf(state, s, count);
        title.length = ReadTextLine(pack, title.text.data(), 20);
      } else {
        ReadScratch(pack);
      }
      ++lineCounter;
      ReadScratch(pack);
      ++lineCounter;
      ReadScratch(pack);
      ++lineCounter;
      // The body, up to the terminator; the end of the file ends a broken pack.
      for (;;) {
        if (AtEndOfText(pack)) {
          finished = true;
          break;
        }
        const HeaderLine line = ReadScratch(pack);
        ++lineCounter;
        if (IsTerminator(line.view())) break;
      }
      // Without this check, a pack ending right after a terminator would gain an extra, empty
      // article.
      if (!finished && AtEndOfText(pack)) finished = true;
    }
    CloseTextFile(pack);
  }
}

void FillArtworkTitles(ProgramState& state) {
  // Each half is padded to nine characters, so the joining character is always the tenth of 19.
  static constexpr std::string_view kLeft[] = {"RX.PRiSM ", "QT.VOLTiC", "JB.Ember ", "WN.Static"};
  static constexpr std::string_view kRight[] = {"Iron Gate", "Black Sun", " Rust Age", " Low Tide"};
  state.articleCount[4] = 4;
  for (int entry = 1; entry <= 4; ++entry) {
    std::string title(kLeft[entry - 1]);
    title += static_cast<char>(254);
    title += kRight[entry - 1];
    TitleOf(state, 5, entry).assign(title);
  }
}
