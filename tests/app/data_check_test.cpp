// SPDX-License-Identifier: MIT
#include "app/data_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <vector>

#include "app/file_sum.h"
#include "pack_fixture.h"
#include "platform/console.h"

namespace {

using FileChecksumTest = DataDirectoryTest;

// Tests the checksum of single files first, then the check of the whole data directory. The first
// two tests write or omit small files in the fixture's directory; VerifyDataFilesTest copies the
// shipped files there and lets a table of Damage functions alter the copies. StopCode runs the
// check and returns the program's exit code, or -1 when it did not stop. Snapshots of the
// hardware, and for the passing cases of the screen, are taken after the damage and before the
// check, so that only the check can make them differ.
TEST_F(FileChecksumTest, SumsEveryByteUpToTheFirst26AfterTheFirstPosition) {
  struct Case {
    const char* what;
    std::string bytes;
    std::int16_t sum;
  };
  // In the fourth case A and B give 65 + 66 = 131 and the rest is ignored; in the fifth the
  // leading 26 counts, so 26 + 66 = 92. The literals are split after \x1A because a hex escape
  // would swallow a following B or C as another digit.
  const Case cases[] = {
      {"empty file", "", 26},
      {"one byte", "A", 65},
      {"13 and 10 count", "\r\n", 23},
      {"a 26 after the first position ends it", std::string("AB\x1A") + "CD", 131},
      {"a first 26 counts and does not end it",
       "\x1A"
       "B\x1A"
       "C",
       92},
      {"only 26s", "\x1A\x1A\x1A", 26},
      {"kept below the modulus on the way", std::string(128, '\xFF'), 137},  // 32640 - 32503
      {"many wraps", std::string(300, '\xFF'), 11494},                       // 76500 - 2 * 32503
  };
  for (const Case& c : cases) {
    Write("f.dat", c.bytes);
    EXPECT_EQ(FileSum("f.dat"), c.sum) << c.what;
    bool failed = false;
    // The upper-case name must find the file written as f.dat.
    FileChecksum("F.DAT", c.sum, failed);
    EXPECT_FALSE(failed) << c.what;
    // One more than the true sum is enough to be a mismatch.
    FileChecksum("f.dat", static_cast<std::int16_t>(c.sum + 1), failed);
    EXPECT_TRUE(failed) << c.what;
    FileChecksum("f.dat", c.sum, failed);  // a match never clears the flag
    EXPECT_TRUE(failed) << c.what;
  }
}

TEST_F(FileChecksumTest, AFileThatCannotBeOpenedIsAMismatchNotAStop) {
  std::filesystem::create_directory(dir_ / "folder");
  for (const char* name : {"missing.pak", "folder"}) {
    EXPECT_EQ(FileSum(name), kUnopenableSum);
    bool failed = false;
    // 26 is the sum of an empty file, so a missing file mistaken for an empty one would pass here
    // and be caught by the next line.
    EXPECT_EQ(StopCode([&] { FileChecksum(name, 26, failed); }), -1);
    EXPECT_TRUE(failed) << name;
    // No error code may be left behind for a later I/O check to stop on.
    EXPECT_EQ(machine().ioResult, 0);
  }
}

// Damage done to the copied data files.
using Damage = void (*)(const std::filesystem::path& dir);

// Flips the lowest bit, so the byte is certain to change while the file keeps its length. The
// offset must lie inside the file: past its end get() fails and nothing is written.
void ChangeByte(const std::filesystem::path& file, std::size_t offset) {
  std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
  stream.seekg(static_cast<std::streamoff>(offset));
  const int value = stream.get();
  // Goes back to the byte just read; a file stream also needs a seek between reading and writing.
  stream.seekp(static_cast<std::streamoff>(offset));
  stream.put(static_cast<char>(value ^ 0x01));
}

void Append(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// A copy of the shipped data files, checked by the sums built into the program.
class VerifyDataFilesTest : public DataDirectoryTest {
 protected:
  VerifyDataFilesTest() {
    for (const auto& entry : std::filesystem::directory_iterator(KORVAN_SHIPPED_DATA))
      std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
    // The shell's colours under its cursor: yellow on blue.
    machine().vga().SetCell(machine().vga().crtc().CursorCell(), ' ', 0x1E);
    // Comes after the cell under the cursor is set, since the tests expect the console to start
    // with that cell's attribute, 0x1E.
    InitConsole();
  }
  // The 80 x 25 cells, character and attribute in turn.
  std::vector<std::uint8_t> Screen() {
    std::vector<std::uint8_t> cells;
    for (int cell = 0; cell < 2000; ++cell) {
      cells.push_back(machine().vga().CellChar(cell));
      cells.push_back(machine().vga().CellAttr(cell));
    }
    return cells;
  }
  // What the check must leave alone: cursor shape, font and palette.
  std::vector<std::uint8_t> Hardware() {
    const pc::VgaAdapter& vga = machine().vga();
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(vga.crtc().CursorStart()),
                                    static_cast<std::uint8_t>(vga.crtc().CursorEnd()),
                                    static_cast<std::uint8_t>(vga.crtc().CursorVisible())};
    // 16 rows for each of the 256 glyphs, so a change to a single font row shows.
    for (int code = 0; code < 256; ++code)
      bytes.insert(bytes.end(), vga.GlyphRows(code), vga.GlyphRows(code) + 16);
    for (const auto& entry : vga.dac().entries)
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
  }
};

TEST_F(VerifyDataFilesTest, TheShippedFilesPassWithoutAWord) {
  struct Case {
    const char* what;
    Damage damage;
  };
  // These cases share one directory and their changes pile up: the renamed pack is checked with
  // the bytes after the 26 still in place.
  const Case cases[] = {
      {"as shipped", [](const std::filesystem::path&) {}},
      {"bytes after a 26",
       [](const std::filesystem::path& dir) {
         // Split after \x1A, or the a of the next word would be read as a hex digit.
         Append(dir / "KOR_INTE.PAK",
                "\x1A"
                "anything\r\n");
       }},
      {"names in another case",
       [](const std::filesystem::path& dir) {
         std::filesystem::rename(dir / "KOR_EDIT.PAK", dir / "Kor_Edit.Pak");
       }},
  };
  for (const Case& c : cases) {
    c.damage(dir_);
    const std::vector<std::uint8_t> screen = Screen();
    const std::vector<std::uint8_t> hardware = Hardware();
    // Compared as well as the cells, since equal cells alone would not show one that was altered
    // and put back.
    const std::uint64_t changes = machine().vga().changes();
    const int column = CursorColumn();
    const int row = CursorRow();
    EXPECT_EQ(StopCode([] { VerifyDataFiles(); }), -1) << c.what;
    EXPECT_EQ(machine().console.transcript, "") << c.what;
    EXPECT_EQ(machine().vga().changes(), changes) << c.what;
    EXPECT_EQ(Screen(), screen) << c.what;
    EXPECT_EQ(Hardware(), hardware) << c.what;
    EXPECT_EQ(CursorColumn(), column);
    EXPECT_EQ(CursorRow(), row);
    EXPECT_EQ(CurrentAttribute(), 0x1E);
  }
}

TEST_F(VerifyDataFilesTest, AnyDamagePrintsOneMessageAndEndsWithCode1) {
  struct Case {
    const char* what;
    Damage damage;
  };
  // The art file holds four records of 24000 bytes, 96000 in all, so offset 95999 is its last
  // byte.
  const Case cases[] = {
      {"first file missing",
       [](const std::filesystem::path& dir) { std::filesystem::remove(dir / "KOR_EDIT.PAK"); }},
      {"two files damaged",
       [](const std::filesystem::path& dir) {
         // Two bad files must still give the message once; the exact comparison of the final words
         // below would catch a second one.
         ChangeByte(dir / "KOR_ARTI.PAK", 1000);
         ChangeByte(dir / "KOR_ANSI.DAT", 0);
       }},
      {"last byte of the art file",
       [](const std::filesystem::path& dir) { ChangeByte(dir / "KOR_ANSI.DAT", 95999); }},
      {"a pack emptied",
       [](const std::filesystem::path& dir) {
         std::ofstream(dir / "KOR_REVI.PAK", std::ios::trunc);
       }},
      {"a line added to a pack",
       [](const std::filesystem::path& dir) { Append(dir / "KOR_INTE.PAK", "\r\n"); }},
      {"all missing",
       [](const std::filesystem::path& dir) {
         for (const char* name :
              {"KOR_EDIT.PAK", "KOR_ARTI.PAK", "KOR_REVI.PAK", "KOR_INTE.PAK", "KOR_ANSI.DAT"})
           std::filesystem::remove(dir / name);
       }},
      // The check reads the lower-case names and the loaders the upper-case ones: a second
      // file under another case must not let one be checked and the other shown.
      {"an altered copy beside a pack under its lower-case name",
       [](const std::filesystem::path& dir) {
         // Copied before the change, so the lower-case file stays intact and only the upper-case
         // one is altered.
         std::filesystem::copy_file(dir / "KOR_EDIT.PAK", dir / "kor_edit.pak");
         ChangeByte(dir / "KOR_EDIT.PAK", 10);
       }},
      {"an intact copy beside the art file under a mixed-case name",
       [](const std::filesystem::path& dir) {
         // Both files have the right content here; having two that match one name is already a
         // failure.
         std::filesystem::copy_file(dir / "KOR_ANSI.DAT", dir / "Kor_Ansi.Dat");
       }},
      {"a FIFO in place of a pack",
       [](const std::filesystem::path& dir) {
         std::filesystem::remove(dir / "KOR_REVI.PAK");
         // Opening a FIFO to read normally waits for a writer, and none comes here, so a check
         // that simply opened it would hang the test.
         ASSERT_EQ(mkfifo((dir / "KOR_REVI.PAK").c_str(), 0600), 0);
       }},
      {"a folder in place of the art file",
       [](const std::filesystem::path& dir) {
         std::filesystem::remove(dir / "KOR_ANSI.DAT");
         std::filesystem::create_directory(dir / "KOR_ANSI.DAT");
       }},
  };
  const std::string banner =
      "   KoRVaN Issue ][ - a text-mode art mag by Nightjar & Quillion, 1993";
  // The column counts below rely on this width.
  ASSERT_EQ(banner.size(), 69u);
  const std::array<std::string, 4> lines = {
      "Ya gotta little problem here.. This could be either one of two",
      "things.. You're not running this from the directory the data",
      "files are in, or someone tried to be a so called \"Hacker\" and",
      "alter the data files.. Try again, buddy.",
  };
  // From row 5 the first newline puts the banner on row 6, the next three leave rows 7 and 8
  // blank, the text fills rows 9-12 and the last newline leaves the cursor on row 13.
  const std::string message = "\n" + banner + "\n\n\n" + lines[0] + "\n" + lines[1] + "\n" +
                              lines[2] + "\n" + lines[3] + "\n";
  for (const Case& c : cases) {
    // A fresh copy and a fresh screen for each case.
    std::filesystem::remove_all(dir_);
    // Made again because remove_all above deleted the directory itself, not just its files.
    std::filesystem::create_directories(dir_);
    for (const auto& entry : std::filesystem::directory_iterator(KORVAN_SHIPPED_DATA))
      std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
    // The cursor on row 5 of a blank screen, yellow on blue under it.
    for (int cell = 0; cell < 2000; ++cell) machine().vga().SetCell(cell, ' ', 0x07);
    // Cell 320 is column 1 of row 5, counting cells from 0.
    machine().vga().SetCell(4 * 80, ' ', 0x1E);
    machine().vga().SetCursorCell(4 * 80);
    // Drops the text recorded for the previous case, which would otherwise still be there to
    // compare.
    machine().console = {};
    InitConsole();
    c.damage(dir_);

    const std::vector<std::uint8_t> hardware = Hardware();
    EXPECT_EQ(StopCode([] { VerifyDataFiles(); }), 1) << c.what;
    EXPECT_EQ(machine().console.finalWords, message) << c.what;
    EXPECT_EQ(Hardware(), hardware) << c.what;
    EXPECT_EQ(RowText(5), std::string(80, ' ')) << c.what;
    EXPECT_EQ(RowText(6, 1, 69), banner) << c.what;
    // 0x9A is the blink bit 0x80, background 1 kept from the shell's 0x1E, and colour 10.
    for (int column = 1; column <= 69; ++column)
      ASSERT_EQ(AttrAt(column, 6), 0x9A) << c.what << column;  // 10 blinking
    EXPECT_EQ(RowText(7) + RowText(8), std::string(160, ' ')) << c.what;
    for (int i = 0; i < 4; ++i) {
      const int width = static_cast<int>(lines[static_cast<std::size_t>(i)].size());
      EXPECT_EQ(RowText(9 + i, 1, width), lines[static_cast<std::size_t>(i)]) << c.what;
      // 0x17 is colour 7 on the same background 1, without blinking. Only the width of the text is
      // checked, not the rest of the row.
      for (int column = 1; column <= width; ++column)
        ASSERT_EQ(AttrAt(column, 9 + i), 0x17) << c.what << column;
    }
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 13);
  }
}

}  // namespace
