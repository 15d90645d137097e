// SPDX-License-Identifier: MIT
#include "content/catalogue.h"

#include <gtest/gtest.h>

#include "pack_fixture.h"

namespace {

using CatalogueTest = PackTest;

// Checks the table of articles that BuildCatalogue makes from the four packs: how many articles a
// section has, at which zero-based line each starts and what its title is. The fixture has already
// written a one-article pack for each of these sections, so a test replaces only the packs it
// cares about, builds, and then reads state_ through Count, Start and Title. An article with n
// body lines takes n + 4 lines, which is where the expected start lines come from. Section 5 has
// no pack here; its titles come from FillArtworkTitles.
TEST_F(CatalogueTest, StartLinesCountHeaderBodyAndTerminatorLines) {
  Write("KOR_EDIT.PAK", Pack({Article("Ten", NumberedLines(10)), Article("Empty"),
                              Article("One", {"only"}), Article("Last", NumberedLines(3))}));
  Write("KOR_INTE.PAK", Pack({Article("Alone")}));
  BuildCatalogue(state_);
  ASSERT_EQ(Count(1), 4);
  EXPECT_EQ(Start(1, 1), 0);
  EXPECT_EQ(Start(1, 2), 14);  // 3 header lines, 10 body lines and the terminator: lines 0-13
  EXPECT_EQ(Start(1, 3), 18);
  EXPECT_EQ(Start(1, 4), 23);
  EXPECT_EQ(Title(1, 2), "Empty");
  EXPECT_EQ(Count(4), 1);  // one article without body lines
  EXPECT_EQ(Start(4, 1), 0);
  EXPECT_EQ(Title(4, 1), "Alone");
  // This pack was not replaced, so it still holds the fixture's article, titled with the file
  // name.
  EXPECT_EQ(Count(2), 1);
  EXPECT_EQ(Title(2, 1), "KOR_ARTI.PAK");
}

TEST_F(CatalogueTest, OnlyTheExactTerminatorEndsAnArticle) {
  // Near misses are body lines; header lines are never tested, so a terminator text there is
  // a title, author or date.
  Write("KOR_ARTI.PAK",
        Pack({Article("Near misses",
                      {"XXKORVANXX", "xxkorvanxx ", " xxkorvanxx", "xxkorvanx", "Xxkorvanxx"}),
              Article("xxkorvanxx", {"text"}, "xxkorvanxx", "xxkorvanxx"), Article("Third")}));
  BuildCatalogue(state_);
  ASSERT_EQ(Count(2), 3);
  // 3 header lines, 5 near misses and the terminator make 9; had a near miss matched, the next
  // article would start earlier.
  EXPECT_EQ(Start(2, 2), 9);
  EXPECT_EQ(Title(2, 2), "xxkorvanxx");
  EXPECT_EQ(Start(2, 3), 14);
  EXPECT_EQ(Title(2, 3), "Third");
}

TEST_F(CatalogueTest, LinesEndAt13AloneAnd10AloneIsACharacter) {
  Write("KOR_REVI.PAK", std::string("First\rA\rD\rbody one\rbody\ntwo\rxxkorvanxx\r") +
                            "Second\r\nA\r\nD\r\n\r\n\rxxkorvanxx\r\n" +
                            "Third\nstill\rA\rD\rxxkorvanxx");
  BuildCatalogue(state_);
  ASSERT_EQ(Count(3), 3);
  EXPECT_EQ(Start(3, 2), 6);   // "body\ntwo" is one line
  EXPECT_EQ(Start(3, 3), 12);  // 13 10 then 13 alone: two empty lines
  EXPECT_EQ(Title(3, 3), "Third\nstill");
}

TEST_F(CatalogueTest, TheFileEndsAfterTheLastTerminatorOrAtAByte26There) {
  const std::string two = Pack({Article("One", {"a"}), Article("Two")});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each variant must give two articles, with no empty third one for the bytes behind the last
  // terminator.
  const Case cases[] = {
      {"line end", two},
      {"no line end", two.substr(0, two.size() - 2)},
      {"26 after the line end", two + "\x1A"},
      {"26 instead of the line end", two.substr(0, two.size() - 2) + "\x1A"},
      {"a whole article after the 26", two + "\x1A" + Pack({Article("Hidden")})},
  };
  for (const Case& c : cases) {
    Write("KOR_EDIT.PAK", c.bytes);
    BuildCatalogue(state_);
    EXPECT_EQ(Count(1), 2) << c.what;
    EXPECT_EQ(Start(1, 2), 5) << c.what;
    EXPECT_EQ(Title(1, 2), "Two") << c.what;
  }
}

TEST_F(CatalogueTest, TitlesKeepTheirFirst20Characters) {
  Write("KOR_EDIT.PAK",
        Pack({Article("Thirty characters of title!!!!"), Article("Short"), Article("")}));
  BuildCatalogue(state_);
  ASSERT_EQ(Count(1), 3);
  EXPECT_EQ(Title(1, 1), "Thirty characters of");
  EXPECT_EQ(Start(1, 2), 4);  // the rest of the long title line was skipped, not counted
  EXPECT_EQ(Title(1, 2), "Short");
  EXPECT_EQ(Title(1, 3), "");
}

TEST_F(CatalogueTest, BrokenPacksEndAtTheEndOfTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    int lastStart;
    const char* lastTitle;
  };
  const Case cases[] = {
      {"empty pack", "", 1, 0, ""},
      {"only a 26", "\x1A", 1, 0, ""},
      {"no terminator", "T\r\nA\r\nD\r\nbody\r\nmore\r\n", 1, 0, "T"},
      {"end inside the header", Pack({Article("One")}) + "Two\r\nA\r\n", 2, 4, "Two"},
      {"end inside the body", Pack({Article("One")}) + "Two\r\nA\r\nD\r\nbody", 2, 4, "Two"},
      {"an empty line after the last terminator", Pack({Article("One")}) + "\r\n", 2, 4, ""},
      {"a 26 inside the body",
       "T\r\nA\r\nD\r\nbody\x1A\r\nxxkorvanxx\r\nT2\r\nA\r\nD\r\nxxkorvanxx\r\n", 1, 0, "T"},
  };
  for (const Case& c : cases) {
    Write("KOR_INTE.PAK", c.bytes);
    BuildCatalogue(state_);
    ASSERT_EQ(Count(4), c.count) << c.what;
    EXPECT_EQ(Start(4, c.count), c.lastStart) << c.what;
    EXPECT_EQ(Title(4, c.count), c.lastTitle) << c.what;
  }
}

TEST_F(CatalogueTest, APackOfSevenArticlesStoresSixEntriesAndNothingBeyond) {
  std::vector<FixtureArticle> seven;
  for (int i = 1; i <= 7; ++i)
    seven.push_back(Article("Article " + std::to_string(i), NumberedLines(i)));
  // The last section's pack, so a seventh entry would land on section 5's first title.
  Write("KOR_INTE.PAK", Pack(seven));
  // Called before the build so that section 5 holds known text that a stray write would change.
  FillArtworkTitles(state_);
  const std::string artwork = Title(5, 1);
  // Index 3 is section 4. No article starts at line -7, so an entry that was not written can be
  // told from one that was.
  for (PackLine& line : state_.startLine[3]) line = -7;
  BuildCatalogue(state_);
  ASSERT_EQ(Count(4), 6);
  int start = 0;
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(Title(4, i), "Article " + std::to_string(i));
    EXPECT_EQ(Start(4, i), start);
    // Article i has i body lines, giving the starts 0, 5, 11, 18, 26 and 35.
    start += 4 + i;
  }
  for (int i = 7; i <= 10; ++i) EXPECT_EQ(Start(4, i), -7) << i;
  EXPECT_EQ(Title(5, 1), artwork);
  EXPECT_EQ(Count(5), 4);
}

TEST_F(CatalogueTest, AMissingPackStopsWithError2) {
  std::filesystem::remove(dir_ / "KOR_REVI.PAK");
  EXPECT_EQ(StopCode([&] { BuildCatalogue(state_); }), 2);
  EXPECT_EQ(Count(2), 1);  // the packs before it were read
}

TEST_F(CatalogueTest, ArtworkTitlesAreTheSameOnEveryCall) {
  // Entries 5 and 6 lie just behind the four artworks and must keep this text.
  const std::string mark = "untouched";
  TitleOf(state_, 5, 5).assign(mark);
  TitleOf(state_, 5, 6).assign(mark);
  // A hex escape takes in every hex digit that follows, so the \xFE before Black Sun ends its own
  // literal: joined, the B would become part of the escape.
  const std::string expected[] = {"RX.PRiSM \xFEIron Gate",
                                  "QT.VOLTiC\xFE"
                                  "Black Sun",
                                  "JB.Ember \xFE Rust Age", "WN.Static\xFE Low Tide"};
  // Repeated calls must write the same four entries again, neither appending to a title nor
  // raising the count.
  for (int call = 1; call <= 3; ++call) {
    FillArtworkTitles(state_);
    EXPECT_EQ(Count(5), 4);
    for (int entry = 1; entry <= 4; ++entry) {
      EXPECT_EQ(Title(5, entry).size(), 19u);
      EXPECT_EQ(Title(5, entry), expected[entry - 1]) << entry;
    }
    EXPECT_EQ(Title(5, 5), mark);
    EXPECT_EQ(Title(5, 6), mark);
  }
}

TEST(PackFileName, BuildsTheNameFromTheSectionCode) {
  EXPECT_EQ(PackFileName(1), "KOR_EDIT.PAK");
  EXPECT_EQ(PackFileName(2), "KOR_ARTI.PAK");
  EXPECT_EQ(PackFileName(3), "KOR_REVI.PAK");
  EXPECT_EQ(PackFileName(4), "KOR_INTE.PAK");
}

}  // namespace
