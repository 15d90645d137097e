// SPDX-License-Identifier: MIT
#include "screens/article_opening.h"

#include "content/article_text.h"
#include "effects/fades.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "screens/accent.h"
#include "screens/article_reader.h"

// Keeps a copy of the whole screen while the reader overwrites the text buffer, and puts it back
// between the closing fade-out and fade-in.
void OpenArticle(ProgramState& state, int section, int article) {
  ReadArticle(state, section, article);
  std::uint8_t* saved = AllocBlock(kScreenBytes);
  CopyFromTextBuffer(saved, 0, kScreenBytes);
  FadeOut(state, 10);
  ResetContentColours();
  ClearWindow();
  ArticleReader(state);
  FadeOut(state, 10);
  CopyToTextBuffer(saved, 0, kScreenBytes);
  FadeIn(state, 10);
  FreeBlock(saved, kScreenBytes);
  FreeBlock(state.articleText, kArticleTextBytes);
  // Cleared so that the state holds no pointer to the freed block.
  state.articleText = nullptr;
}
