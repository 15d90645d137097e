// SPDX-License-Identifier: MIT
#include "content/article_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "content/catalogue.h"
#include "pack_fixture.h"

namespace {

// Checks how one article is read out of a pack: its header lines, its body line count and its line
// slots. A test writes packs, lets BuildCatalogue fill state_ from them, then calls ReadArticle,
// which leaves its results in the same state_ for Header and Slot to look at. The catalogue must
// be rebuilt after a pack is rewritten, because its start lines belong to the old bytes. Tests
// that read repeatedly call GiveBack between reads, since each read takes a heap block.
class ArticleTextTest : public PackTest {
 protected:
  // Builds the catalogue and opens one article; GiveBack returns its text block.
  void Open(int section, int article) {
    BuildCatalogue(state_);
    ReadArticle(state_, section, article);
  }
  // Frees with the size the block was taken with and clears the pointer, so the state no longer
  // refers to memory that has been given back. Slots have to be checked before this call.
  void GiveBack() {
    FreeBlock(state_.articleText, kArticleTextBytes);
    state_.articleText = nullptr;
  }
  std::string Header(const HeaderLine& line) { return std::string(line.view()); }
};

TEST_F(ArticleTextTest, ReadsTheHeaderAndBodyOfEachArticle) {
  Write("KOR_ARTI.PAK", Pack({Article("First", NumberedLines(10), "Nightjar", "May 1993"),
                              Article("Bare", {}, "Quillion", "Jun 1993"),
                              Article("Third", {"", "last one"}, "Lumen", "Jul 1993")}));
  BuildCatalogue(state_);
  struct Case {
    int article;
    const char* title;
    const char* author;
    const char* date;
    std::vector<std::string> body;
  };
  const Case cases[] = {
      {1, "First", "Nightjar", "May 1993", NumberedLines(10)},
      {2, "Bare", "Quillion", "Jun 1993", {}},
      {3, "Third", "Lumen", "Jul 1993", {"", "last one"}},
  };
  for (const Case& c : cases) {
    ReadArticle(state_, 2, c.article);
    EXPECT_EQ(Header(state_.header.title), c.title);
    EXPECT_EQ(Header(state_.header.author), c.author);
    EXPECT_EQ(Header(state_.header.date), c.date);
    ASSERT_EQ(state_.lineCount, static_cast<int>(c.body.size())) << c.article;
    for (std::size_t k = 0; k < c.body.size(); ++k)
      EXPECT_EQ(Slot(static_cast<int>(k) + 1), c.body[k]);
    // The slot after the last body line holds the terminator text, so Bare, with no body lines,
    // shows it in slot 1.
    EXPECT_EQ(Slot(state_.lineCount + 1), "xxkorvanxx");
    EXPECT_EQ(machine().heap.InUse().at(kArticleTextBytes), 1u);
    GiveBack();
  }
}

TEST_F(ArticleTextTest, StartLinesPastSixteenBitsOpenTheRightArticle) {
  struct Case {
    int longBody;  // body lines of the first article
    PackLine second;
  };
  // The second article starts after 3 header lines, the long body and a terminator, so its start
  // line is longBody + 4: 32763 + 4 = 32767.
  const Case cases[] = {
      {32763, 32767},  // the last start line a signed 16-bit number holds
      {32764, 32768}, {33000, 33004}, {65532, 65536},  // where a 16-bit line counter wraps to 0
      {65533, 65537},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longBody);
    Write(
        "KOR_INTE.PAK",
        Pack({Article("Long", std::vector<std::string>(static_cast<std::size_t>(c.longBody), "x")),
              Article("Second", {"after"}), Article("Third", {"last"})}));
    BuildCatalogue(state_);
    ASSERT_EQ(Count(4), 3);
    EXPECT_EQ(Start(4, 2), c.second);
    EXPECT_EQ(Start(4, 3), c.second + 5);
    // The long article is opened last, after two that lie behind it, so the reader has to go back
    // to the start of the pack. Its line count is capped at 199.
    const struct {
      int article;
      const char* title;
      int lines;
      const char* first;
    } opened[] = {{2, "Second", 1, "after"}, {3, "Third", 1, "last"}, {1, "Long", 199, "x"}};
    for (const auto& o : opened) {
      ReadArticle(state_, 4, o.article);
      EXPECT_EQ(Header(state_.header.title), o.title);
      EXPECT_EQ(state_.lineCount, o.lines);
      EXPECT_EQ(Slot(1), o.first);
      GiveBack();
    }
  }
}

TEST_F(ArticleTextTest, LongLinesKeepTheirFirstCharactersAndTheRestIsSkipped) {
  const std::string title(300, 'T');
  // Of these 256 characters 255 are kept: the 254 a's and the A, while the B is the first to go.
  const std::string author = std::string(254, 'a') + "AB";
  const std::string wide = std::string(76, 'w') + "DROP";
  Write("KOR_REVI.PAK", Pack({Article("x"), Article(title, {wide, "next"}, author, "d")}));
  Open(3, 2);
  EXPECT_EQ(Header(state_.header.title), title.substr(0, 255));
  EXPECT_EQ(Header(state_.header.author), author.substr(0, 255));
  EXPECT_EQ(Header(state_.header.date), "d");
  ASSERT_EQ(state_.lineCount, 2);
  EXPECT_EQ(Slot(1), std::string(76, 'w'));
  // Finding the next line here shows that DROP was skipped and did not become a body line of its
  // own.
  EXPECT_EQ(Slot(2), "next");
  EXPECT_EQ(Title(3, 2), std::string(20, 'T'));
}

TEST_F(ArticleTextTest, LineEndsAndLookAlikeTerminatorsReadAsInTheCatalogue) {
  Write("KOR_EDIT.PAK",
        std::string("One\rA\rD\rxxkorvanxx\r") +
            "Two\rBy\nline\rD\rXXKORVANXX\rxxkorvanxx \rsplit\nhere\r\rxxkorvanxx\r");
  Open(1, 2);
  EXPECT_EQ(Header(state_.header.author), "By\nline");
  ASSERT_EQ(state_.lineCount, 4);
  EXPECT_EQ(Slot(1), "XXKORVANXX");
  EXPECT_EQ(Slot(2), "xxkorvanxx ");
  EXPECT_EQ(Slot(3), "split\nhere");
  EXPECT_EQ(Slot(4), "");
}

TEST_F(ArticleTextTest, AtMost199BodyLinesAndNothingWrittenPastThe200Slots) {
  for (int lines : {198, 199, 200, 250}) {
    Write("KOR_INTE.PAK", Pack({Article("Long", NumberedLines(lines)), Article("After", {"a"})}));
    BuildCatalogue(state_);
    EXPECT_EQ(Start(4, 2), lines + 4);

    // The text block is taken where a block of its size was given back, just before a guard.
    std::uint8_t* room = AllocBlock(kArticleTextBytes);
    std::uint8_t* guard = AllocBlock(64);
    std::memset(guard, 0x5A, 64);
    FreeBlock(room, kArticleTextBytes);
    ReadArticle(state_, 4, 1);
    // If the block landed anywhere else, the guard would not lie behind it and the check below
    // would prove nothing, so the test stops here.
    ASSERT_EQ(state_.articleText, room);
    const int kept = std::min(lines, 199);
    EXPECT_EQ(state_.lineCount, kept) << lines;
    EXPECT_EQ(Slot(kept), "line " + std::to_string(kept));
    // With 199 lines kept the terminator goes into slot 200, the last one before the guard.
    EXPECT_EQ(Slot(kept + 1), "xxkorvanxx");
    for (int i = 0; i < 64; ++i) ASSERT_EQ(guard[i], 0x5A) << lines;
    GiveBack();
    FreeBlock(guard, 64);

    ReadArticle(state_, 4, 2);  // the next article is where the catalogue says
    EXPECT_EQ(Header(state_.header.title), "After");
    EXPECT_EQ(state_.lineCount, 1);
    GiveBack();
  }
}

TEST_F(ArticleTextTest, ABodyWithoutTerminatorEndsAtTheEndOfTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int article;
    std::vector<std::string> body;
  };
  // An unfinished last line such as "more" still counts, a byte 26 hides the terminator behind it,
  // and a header cut short or an empty pack gives an article with zero body lines.
  const Case cases[] = {
      {"end of file", "T\r\nA\r\nD\r\nbody\r\nmore", 1, {"body", "more"}},
      {"byte 26", "T\r\nA\r\nD\r\nbody\r\n\x1Axxkorvanxx\r\n", 1, {"body"}},
      {"end inside the header", Pack({Article("One")}) + "Two\r\nA", 2, {}},
      {"empty pack", "", 1, {}},
  };
  for (const Case& c : cases) {
    Write("KOR_EDIT.PAK", c.bytes);
    Open(1, c.article);
    ASSERT_EQ(state_.lineCount, static_cast<int>(c.body.size())) << c.what;
    for (std::size_t k = 0; k < c.body.size(); ++k)
      EXPECT_EQ(Slot(static_cast<int>(k) + 1), c.body[k]) << c.what;
    EXPECT_EQ(Slot(state_.lineCount + 1), "xxkorvanxx") << c.what;
    GiveBack();
  }
}

TEST_F(ArticleTextTest, AFullHeapStopsWithError203) {
  Write("KOR_EDIT.PAK", Pack({Article("T", {"b"})}));
  BuildCatalogue(state_);
  // Blocks of 4000 bytes are taken and kept until one no longer fits. What is left is too small
  // for the text block, whose 200 slots hold up to 76 characters each.
  while (StopCode([] { AllocBlock(4000); }) != 203) {
  }
  EXPECT_EQ(StopCode([&] { ReadArticle(state_, 1, 1); }), 203);
}

}  // namespace
