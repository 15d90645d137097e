// SPDX-License-Identifier: MIT
#include "content/article_text.h"

#include "content/catalogue.h"
#include "platform/files.h"
#include "platform/memory.h"

void ReadArticle(ProgramState& state, int section, int article) {
  TextFile pack;
  OpenTextFileChecked(pack, PackFileName(section));
  const PackLine skip =
      state.startLine[static_cast<std::size_t>(section - 1)][static_cast<std::size_t>(article - 1)];
  HeaderLine scratch;
  for (PackLine i = 0; i < skip; ++i) scratch.length = ReadTextLine(pack, scratch.text.data(), 255);
  for (HeaderLine* line : {&state.header.title, &state.header.author, &state.header.date})
    line->length = ReadTextLine(pack, line->text.data(), 255);

  state.articleText = AllocBlock(kArticleTextBytes);
  int k = 0;
  for (;;) {
    if (AtEndOfText(pack)) break;  // a broken pack: no terminator before the end
    ++k;
    TextLine& slot = ArticleLine(state, k);
    slot.length = ReadTextLine(pack, slot.text.data(), 76);
    if (IsTerminator(slot.view())) {
      --k;
      break;
    }
    if (k == kTextSlots - 1) break;  // 199 body lines: the last slot stays for the terminator
  }
  // The slot after the last body line holds the terminator line.
  ArticleLine(state, k + 1).assign("xxkorvanxx");
  CloseTextFile(pack);
  state.lineCount = static_cast<std::int16_t>(k);
}
