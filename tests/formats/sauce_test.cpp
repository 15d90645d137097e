// SPDX-License-Identifier: MIT
// SAUCE records: every field through a write and a read, and the files that bend the rules.
#include "formats/sauce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formats {
namespace {

// Appends SAUCE records to byte vectors with AppendSauce and takes them apart again with
// SplitSauce, which returns the data, the record if there is one, and a damage text. A file is
// laid out as data, byte 26, an optional comment block and a 128-byte record, so tests reach into
// a record by counting from the end. Several then change or remove bytes to see that the data or a
// field still comes out whole.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

Sauce Sample() {
  Sauce s;
  s.title = "Black Sun";
  s.author = "QT.VOLTiC";
  s.group = "KoRVaN";
  s.date = "19930502";
  s.dataType = kSauceCharacter;
  s.fileType = kSauceAnsiFile;
  s.tinfo1 = 80;
  s.tinfo2 = 123;
  s.tinfo3 = 7;
  s.tinfo4 = 65535;
  s.flags = kSauceIceColours | kSauceNineDots;
  s.fontName = "IBM VGA";
  s.comments = {"first line", std::string(64, 'x')};
  return s;
}

TEST(Sauce, EveryFieldSurvivesAWriteAndARead) {
  std::vector<std::uint8_t> file = Bytes("hello");
  AppendSauce(file, Sample());
  // Data, byte 26, the comment block's 5-byte mark, two 64-byte lines and the record: 267 bytes.
  ASSERT_EQ(file.size(), 5 + 1 + 5 + 2 * 64 + 128u);
  EXPECT_EQ(file[5], 26);
  const SauceSplit split = SplitSauce(file);
  ASSERT_TRUE(split.sauce);
  EXPECT_EQ(split.damage, "");
  EXPECT_EQ(std::string(split.data.begin(), split.data.end()), "hello");
  const Sauce& s = *split.sauce;
  const Sauce want = Sample();
  EXPECT_EQ(s.title, want.title);
  EXPECT_EQ(s.author, want.author);
  EXPECT_EQ(s.group, want.group);
  EXPECT_EQ(s.date, want.date);
  // Sample does not set the size; AppendSauce takes it from the data it is given.
  EXPECT_EQ(s.fileSize, 5u);
  EXPECT_EQ(s.dataType, want.dataType);
  EXPECT_EQ(s.fileType, want.fileType);
  EXPECT_EQ(s.tinfo1, 80);
  EXPECT_EQ(s.tinfo2, 123);
  EXPECT_EQ(s.tinfo3, 7);
  EXPECT_EQ(s.tinfo4, 65535);
  EXPECT_TRUE(s.IceColours());
  EXPECT_TRUE(s.NineDots());
  EXPECT_EQ(s.fontName, "IBM VGA");
  EXPECT_EQ(s.comments, want.comments);
}

TEST(Sauce, LongFieldsAreCutToTheirSizes) {
  Sauce s;
  s.title = std::string(40, 't');
  s.author = std::string(30, 'a');
  // The six characters over are dropped and do not become a second comment line.
  s.comments = {std::string(70, 'c')};
  std::vector<std::uint8_t> file;
  AppendSauce(file, s);
  const SauceSplit split = SplitSauce(file);
  ASSERT_TRUE(split.sauce);
  EXPECT_EQ(split.sauce->title, std::string(35, 't'));
  EXPECT_EQ(split.sauce->author, std::string(20, 'a'));
  EXPECT_EQ(split.sauce->comments, std::vector<std::string>{std::string(64, 'c')});
}

TEST(Sauce, AFileOfOnlyARecordHasNoData) {
  Sauce s = Sample();
  s.comments.clear();
  std::vector<std::uint8_t> file;
  AppendSauce(file, s);
  file.erase(file.begin());  // not even the end-of-file byte
  ASSERT_EQ(file.size(), kSauceBytes);
  const SauceSplit split = SplitSauce(file);
  ASSERT_TRUE(split.sauce);
  EXPECT_TRUE(split.data.empty());
  EXPECT_EQ(split.damage, "");
  EXPECT_EQ(split.sauce->title, "Black Sun");
}

TEST(Sauce, ACommentCountThatLiesLeavesTheDataWhole) {
  for (const int claimed : {1, 3, 255}) {
    Sauce s = Sample();
    s.comments.clear();
    std::vector<std::uint8_t> file = Bytes("some text here");
    AppendSauce(file, s);
    // Byte 104 of the record is the comment count. Even one line needs a block of 5 + 64 = 69
    // bytes, and only 15 bytes precede the record.
    file[file.size() - kSauceBytes + 104] = static_cast<std::uint8_t>(claimed);
    const SauceSplit split = SplitSauce(file);
    ASSERT_TRUE(split.sauce) << claimed;
    EXPECT_EQ(split.damage, "the SAUCE record counts " + std::to_string(claimed) +
                                " comment lines but no comment block precedes it");
    EXPECT_EQ(std::string(split.data.begin(), split.data.end()), "some text here");
  }
}

TEST(Sauce, WithoutARecordTheDataIsTheWholeFile) {
  // Nothing at all, the mark alone, 128 bytes without the mark, and a mark 207 bytes from the end
  // where a record's would be 128.
  const std::vector<std::uint8_t> cases[] = {{},
                                             Bytes("SAUCE"),
                                             Bytes(std::string(127, 'x') + "\x1a"),
                                             Bytes("SAUCE00" + std::string(200, ' '))};
  for (const auto& file : cases) {
    const SauceSplit split = SplitSauce(file);
    EXPECT_FALSE(split.sauce);
    EXPECT_EQ(split.data.size(), file.size());
  }
}

TEST(Sauce, TheEndOfFileByteIsDataOnlyWhenTheFileSizeCountsIt) {
  // Binary data may end in byte 26; a writer that left out the end-of-file byte says so by
  // the file size.
  std::vector<std::uint8_t> file = Bytes("ab\x1a");
  Sauce s;
  // The record stores a size of 3, which counts the 26 that ends the data.
  AppendSauce(file, s);
  file.erase(file.begin() + 3);  // drop the end-of-file byte AppendSauce wrote: 3 bytes of data
  EXPECT_EQ(SplitSauce(file).data.size(), 3u);
  std::vector<std::uint8_t> withMark = Bytes("ab\x1a");
  AppendSauce(withMark, s);
  // Two bytes of 26 precede the record here, and only the second is taken off.
  EXPECT_EQ(SplitSauce(withMark).data.size(), 3u);
}

TEST(Sauce, NulPaddedFieldsReadAsTheirText) {
  std::vector<std::uint8_t> file;
  AppendSauce(file, Sample());
  const std::size_t at = file.size() - kSauceBytes;
  // The title field is bytes 7 to 41 of the record; nine hold the text, and the 26 after them
  // become zero in place of the usual spaces.
  for (std::size_t i = at + 7 + 9; i < at + 42; ++i) file[i] = 0;  // title after "Black Sun"
  EXPECT_EQ(SplitSauce(file).sauce->title, "Black Sun");
}

}  // namespace
}  // namespace formats
