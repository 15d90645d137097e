// SPDX-License-Identifier: MIT
// The table of the scene's formats: every ending chooses its format in any case, the lists
// made from it, and every format korvan writes reads back through the same table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/code_pages.h"
#include "formats/scene_file.h"

namespace formats {
namespace {

// Drives the format table from both directions, so a format added to it is covered without
// touching the tests. The first test goes from a file name through SceneFormatOfName to a format
// and through InfoOf back to its row. The second sends one picture through WriteScene and
// ReadScene for each row marked as written. The code page test stands apart and only checks
// lookups.
TEST(SceneTable, EveryEndingChoosesItsFormatInAnyCase) {
  // Kept across all the formats, so an ending claimed by two different formats fails as well as
  // one listed twice in a row.
  std::set<std::string> seen;
  for (const SceneFormatInfo& info : kSceneFormats)
    for (const std::string_view extension : info.extensions) {
      if (extension.empty()) continue;
      EXPECT_TRUE(seen.insert(std::string(extension)).second) << extension << " twice";
      std::string upper(extension);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The dot in the folder name proves that the ending is taken from the last dot, not the
      // first.
      EXPECT_EQ(SceneFormatOfName("dir.x/piece." + std::string(extension)), info.format);
      EXPECT_EQ(SceneFormatOfName("PIECE." + upper), info.format);
      EXPECT_EQ(InfoOf(info.format).name, info.name);
    }
  EXPECT_FALSE(SceneFormatOfName("piece.kvs"));
  EXPECT_FALSE(SceneFormatOfName("ans"));
  EXPECT_EQ(JoinedList(SceneEndings(true)), ".ans, .bin, .xb, .adf, .idf, .pcb or .tnd");
  EXPECT_EQ(SceneEndings().back(), ".diz");
}

TEST(SceneTable, EveryWrittenFormatReadsBackThroughTheTable) {
  Picture p;
  p.width = 80;
  p.Resize(3, Cell{});
  // 80 columns by 3 rows give 240 cells. Attributes stay below 128, so bit 7 is never set: cell
  // 200 gets 's' and 0x48.
  for (int i = 0; i < 240; ++i)
    p.cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>('a' + i % 26),
                                            static_cast<std::uint8_t>(i % 128)};
  for (const SceneFormatInfo& info : kSceneFormats) {
    SCOPED_TRACE(std::string(info.name));
    const std::vector<std::uint8_t> bytes = WriteScene(info.format, p);
    if (!info.written) {
      EXPECT_TRUE(bytes.empty());
      continue;
    }
    const ReadResult read = ReadScene(info.format, bytes);
    EXPECT_EQ(read.damage, "");
    EXPECT_EQ(read.picture.width, 80);
    EXPECT_EQ(read.picture.height, 3);
    for (int i = 0; i < 240; ++i)
      EXPECT_EQ(read.picture.cells[static_cast<std::size_t>(i)].code, 'a' + i % 26);
    // Only one direction is required: a format that carries no font must give none back.
    EXPECT_TRUE(info.carriesFont || !read.picture.font);
  }
}

TEST(CodePages, EachNamesItsCharacters) {
  EXPECT_EQ(CodePageNumbers().front(), 437);
  EXPECT_EQ(CodePageToUnicode(437, 0x80), U'\u00C7');
  EXPECT_EQ(CodePageToUnicode(850, 0x9B), U'\u00F8');  // ø where 437 has ¢
  EXPECT_EQ(CodePageToUnicode(866, 0x80), U'\u0410');  // А
  EXPECT_EQ(CodePageToUnicode(862, 0x80), U'\u05D0');  // א
  EXPECT_EQ(CodePageToUnicode(737, 0x80), U'\u0391');  // Α
  EXPECT_EQ(CodePageToUnicode(850, 0x41), U'A');
  EXPECT_EQ(CodePageToUnicode(850, 0x01), U'\u263A') << "the graphic characters below 32";
  EXPECT_EQ(CodePageToUnicode(720, 0x80), 0) << "not known here";
  EXPECT_EQ(CodePageName(866), "Russian");
}

}  // namespace
}  // namespace formats
