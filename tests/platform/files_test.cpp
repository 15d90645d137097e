// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/runtime.h"

namespace {

// Runs the platform's file calls against real files in a temporary directory named after the
// running test, and also checks heap errors and the runtime error line. InDirectory empties that
// directory and hands it to the machine as its data directory; tests then create files there and
// open them through the text and record calls. Unchecked record calls leave their error in the
// machine's ioResult, where it blocks later file calls, while checked calls throw ProgramStop,
// which StopCode turns into an exit code. Tests that go on after an expected error therefore clear
// ioResult first.
std::filesystem::path TestDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() / (std::string("korvan-files-") + info->name());
}

// Settings for a machine whose data directory is a fresh, empty one.
pc::MachineSettings InDirectory(const std::filesystem::path& dir, std::size_t heap = 4096) {
  // Leftovers from an earlier run must go: a file whose name differs only in case would change
  // what a name opens.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  pc::MachineSettings s;
  s.dataDirectory = dir.string();
  s.heapBytes = heap;
  return s;
}

class FilesTest : public MachineTest {
 protected:
  // The base is built first, so the directory exists and is empty before the machine receives it;
  // dir_ then gets the same path from a second call.
  FilesTest() : MachineTest(InDirectory(TestDirectory())), dir_(TestDirectory()) { InitConsole(); }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps 13 and 10 as given, and the temporary stream closes at the end of the
    // statement, so the bytes are in the file before a test opens it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Line(TextFile& f, std::uint8_t capacity) {
    // The capacity is a byte, so 255 characters always suffice. The text is taken by its returned
    // length, not by a terminator.
    char buffer[255];
    const std::uint8_t n = ReadTextLine(f, buffer, capacity);
    return std::string(buffer, n);
  }
  // Runs `body` and returns the exit code it stopped the program with (-1 if it did not).
  template <typename Body>
  int StopCode(Body body) {
    // Other exceptions pass through. The machine remains usable after a stop, so tests can go on
    // to check what it left behind.
    try {
      body();
    } catch (const pc::ProgramStop& stop) {
      return stop.exitCode;
    }
    return -1;
  }
  std::filesystem::path dir_;
};

TEST_F(FilesTest, TextLinesFollowTheLineEndRules) {
  // The escape \x1A ends at the i of "ignored" because i is no hex digit; a following word
  // starting with a to f would be drawn into it.
  Write("lines.txt", std::string("first\r\nsecond\rthird\nstill third\r\r\n") +
                         "0123456789ABCDEFGHIJ_tail\r\nafter\x1Aignored");
  TextFile f;
  ASSERT_EQ(OpenTextFile(f, "LINES.TXT"), 0);  // found whatever the case
  EXPECT_EQ(Line(f, 255), "first");
  EXPECT_EQ(Line(f, 255), "second");               // 13 alone ends a line
  EXPECT_EQ(Line(f, 255), "third\nstill third");   // 10 alone does not
  EXPECT_EQ(Line(f, 255), "");                     // 13 then 13 10: an empty line
  EXPECT_EQ(Line(f, 20), "0123456789ABCDEFGHIJ");  // cut at the capacity
  EXPECT_FALSE(AtEndOfText(f));
  EXPECT_EQ(Line(f, 255), "after");  // the next read starts on the next line
  EXPECT_TRUE(AtEndOfText(f));       // the next byte is 26
  // Byte 26 acts as the end of the text and is not consumed: a line read gives nothing, and the
  // character read after it still returns 26.
  EXPECT_EQ(Line(f, 255), "");
  EXPECT_EQ(ReadTextChar(f), 26);
  CloseTextFile(f);
}

TEST_F(FilesTest, RawCharactersAndTheEmptyFile) {
  // Character reads pass 13 and 10 through one by one; only line reads treat them as line ends.
  Write("raw", "\r\n\x1A");
  Write("empty", "");
  TextFile f;
  ASSERT_EQ(OpenTextFile(f, "raw"), 0);
  EXPECT_EQ(ReadTextChar(f), 13);
  EXPECT_EQ(ReadTextChar(f), 10);
  EXPECT_TRUE(AtEndOfText(f));
  EXPECT_EQ(ReadTextChar(f), 26);
  CloseTextFile(f);
  ASSERT_EQ(OpenTextFile(f, "empty"), 0);
  EXPECT_TRUE(AtEndOfText(f));
  // The real end of a file reads as 26 too, so callers see the same end with or without the
  // marker.
  EXPECT_EQ(ReadTextChar(f), 26);
  EXPECT_EQ(ReadTextChar(f), 26);  // without advancing
  CloseTextFile(f);
}

TEST_F(FilesTest, OpenFailuresGiveDosErrorNumbers) {
  std::filesystem::create_directory(dir_ / "folder");
  TextFile f;
  EXPECT_EQ(OpenTextFile(f, "missing.pak"), kErrorFileNotFound);
  EXPECT_EQ(OpenTextFile(f, "folder"), kErrorAccessDenied);
  EXPECT_EQ(OpenTextFile(f, "../x"), kErrorFileNotFound);  // never outside the data directory
  // The checked form stops the program with the same number the plain form returns, here 2.
  EXPECT_EQ(StopCode([&] { OpenTextFileChecked(f, "missing.pak"); }), 2);
  // Only the start is compared, since the address that follows may vary.
  EXPECT_EQ(machine().console.finalWords.rfind("Runtime error 002 at ", 0), 0u);
}

TEST_F(FilesTest, ANameStandsForOneFileWhateverTheCaseOfEitherSpelling) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // each holds its own name as its first line
    std::uint16_t error;             // for both spellings
    const char* opens;
  };
  // The directory must be on a case-sensitive file system, or the cases with several spellings
  // would hold just one file. Names that match in more than one spelling are refused, not settled
  // by picking one.
  const Case cases[] = {
      {"upper case only", {"KOR_EDIT.PAK"}, 0, "KOR_EDIT.PAK"},
      {"lower case only", {"kor_edit.pak"}, 0, "kor_edit.pak"},
      {"mixed case", {"Kor_Edit.Pak"}, 0, "Kor_Edit.Pak"},
      {"both cases", {"KOR_EDIT.PAK", "kor_edit.pak"}, kErrorAccessDenied, ""},
      {"three spellings", {"KOR_EDIT.PAK", "kor_edit.pak", "Kor_edit.pak"}, kErrorAccessDenied, ""},
      {"another name beside it", {"KOR_EDIT.PAK", "KOR_EDIT.PA"}, 0, "KOR_EDIT.PAK"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Each file holds its own name, so the first line read tells which file was opened.
    for (const std::string& name : c.files) Write(name, name + "\r\n");
    for (const char* spelling : {"kor_edit.pak", "KOR_EDIT.PAK"}) {
      SCOPED_TRACE(std::string(c.what) + ", opened as " + spelling);
      TextFile f;
      ASSERT_EQ(OpenTextFile(f, spelling), c.error);
      RecordFile r;
      OpenRecordFileUnchecked(r, spelling, 4);
      EXPECT_EQ(machine().ioResult, c.error);
      // A pending error would turn the file calls of the next round into no-ops.
      machine().ioResult = 0;
      if (c.error != 0) continue;
      EXPECT_EQ(Line(f, 255), c.opens);
      CloseTextFile(f);
      CloseRecordFileUnchecked(r);
    }
  }
  // A folder beside a file of the same name in another case makes the name stand for neither.
  std::filesystem::create_directory(dir_ / "kor_edit.pak");
  TextFile f;
  // The last case left KOR_EDIT.PAK in place, and even this exact spelling does not win over the
  // folder.
  EXPECT_EQ(OpenTextFile(f, "KOR_EDIT.PAK"), kErrorAccessDenied);
}

TEST_F(FilesTest, OnlyRegularFilesOpenAndOpeningNeverWaits) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& file);
    std::uint16_t error;
  };
  // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so a wrong
  // order of checks would hang the test. Links are judged by their target: one to a FIFO is
  // denied, one to nothing is not found, one to a regular file opens.
  const Case cases[] = {
      {"FIFO", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       kErrorAccessDenied},
      {"device", [](const auto& file) { std::filesystem::create_symlink("/dev/null", file); },
       kErrorAccessDenied},
      {"directory", [](const auto& file) { std::filesystem::create_directory(file); },
       kErrorAccessDenied},
      {"socket",
       [](const auto& file) {
         const int s = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The path must fit sun_path, as snprintf cuts what does not. Under /tmp it is about 71
         // characters, within the 108 bytes Linux gives.
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", file.c_str());
         ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         // Closing the socket leaves its entry in the directory, which is what the open has to
         // refuse.
         close(s);
       },
       kErrorAccessDenied},
      {"link to a FIFO",
       [](const auto& file) {
         ASSERT_EQ(mkfifo((file.string() + ".fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink(file.string() + ".fifo", file);
       },
       kErrorAccessDenied},
      {"link to nothing",
       [](const auto& file) { std::filesystem::create_symlink(file.string() + ".gone", file); },
       kErrorFileNotFound},
      {"link to a regular file",
       [](const auto& file) {
         std::ofstream(file.string() + ".real") << "text\r\n";
         std::filesystem::create_symlink(file.string() + ".real", file);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    c.make(dir_ / "KOR_ANSI.DAT");
    TextFile f;
    EXPECT_EQ(OpenTextFile(f, "kor_ansi.dat"), c.error);
    RecordFile r;
    OpenRecordFileUnchecked(r, "KOR_ANSI.DAT", 4);
    EXPECT_EQ(machine().ioResult, c.error);
    machine().ioResult = 0;
    if (c.error != 0) continue;
    EXPECT_EQ(Line(f, 255), "text");
    CloseTextFile(f);
    CloseRecordFileUnchecked(r);
  }
}

// A front-end that counts the turns long file reads give it, and ends the run at one.
class FileReadTurns : public pc::Frontend {
 public:
  int turns = 0;
  int stopAt = 0;  // 0: never
  void Turn(pc::Machine&, pc::PollKind kind) override {
    if (kind != pc::PollKind::FileRead) return;
    // The count is raised before the comparison, so it is at least 1 and a stopAt of 0 never
    // matches.
    if (++turns == stopAt) throw pc::HostStop{143, "", false};
  }
};

TEST_F(FilesTest, LongReadsGiveTheFrontEndTurnsThatMayEndTheRun) {
  // A turn comes for each full kFileTurnBytes read, so three blocks give three turns and the extra
  // 100 bytes none.
  Write("big", std::string(pc::kFileTurnBytes * 3 + 100, 'x'));
  FileReadTurns frontend;
  machine().SetFrontend(&frontend);
  const std::int64_t before = machine().Now();
  TextFile f;
  ASSERT_EQ(OpenTextFile(f, "big"), 0);
  std::uint64_t bytes = 0;
  while (!AtEndOfText(f)) {
    ReadTextChar(f);
    ++bytes;
  }
  CloseTextFile(f);
  EXPECT_EQ(bytes, pc::kFileTurnBytes * 3 + 100);
  EXPECT_EQ(frontend.turns, 3);
  EXPECT_EQ(machine().Now(), before);  // no program time passes

  // A stop at the second turn ends the read there.
  frontend.turns = 0;
  frontend.stopAt = 2;
  ASSERT_EQ(OpenTextFile(f, "big"), 0);
  bytes = 0;
  // The loop has no exit of its own: past the end, reads keep returning 26, so only the
  // front-end's exception can finish it.
  EXPECT_THROW(
      for (;;) {
        ReadTextChar(f);
        ++bytes;
      },
      pc::HostStop);
  EXPECT_LE(bytes, pc::kFileTurnBytes * 2);
  CloseTextFile(f);
  // The front-end is a local object and the fixture's machine outlives it, so it is detached
  // before it is destroyed.
  machine().SetFrontend(nullptr);
}

TEST_F(FilesTest, AFolderThatCanBeSearchedButNotListedIsOpenedByName) {
  Write("KOR_EDIT.PAK", "abc");
  // Searchable but not readable: for the owner, or (the test running as root, who may list
  // anything) for everyone else, whom the check then runs as.
  const bool root = ::geteuid() == 0;
  // The execute bit allows opening by name and the read bit allows listing. The owner gets 0311;
  // as root the directory gets 0711, which leaves other users with execute alone.
  std::filesystem::permissions(dir_,
                               root ? std::filesystem::perms(0711) : std::filesystem::perms(0311));
  // The block runs in a child process, so giving up root does not affect the other tests. The
  // group changes first, since the right to change it goes with the user. Exit code 3 means root
  // could not be dropped, 4 that listing still worked, 1 that a lookup went wrong.
  EXPECT_EXIT(
      {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        if (DIR* listing = ::opendir(dir_.c_str()); listing != nullptr) std::_Exit(4);
        TextFile f;
        const bool found = OpenTextFile(f, "kor_edit.pak") == 0 && ReadTextChar(f) == 'a';
        TextFile missing;
        std::_Exit(found && OpenTextFile(missing, "kor_arti.pak") == kErrorFileNotFound ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // Restores listing so that the next run can empty the directory.
  std::filesystem::permissions(dir_, std::filesystem::perms(0755));
}

TEST_F(FilesTest, UncheckedRecordErrorsStayPendingUntilTheNextCheckedOperation) {
  Write("art.dat", std::string(150, 'x'));
  Write("other", "text\r\n");
  RecordFile art;
  std::uint8_t buffer[100] = {};
  OpenRecordFileUnchecked(art, "ART.DAT", 100);
  // Record 1 starts at byte 100 of 150, so only half of it is there.
  SeekRecordUnchecked(art, 1);
  ReadRecordUnchecked(art, buffer);  // 50 bytes only: error 100 pending
  CloseRecordFileUnchecked(art);
  EXPECT_EQ(machine().ioResult, kErrorShortRead);

  // While the error is pending, file operations do nothing; the next checked one stops.
  RecordFile again;
  OpenRecordFileUnchecked(again, "art.dat", 100);
  EXPECT_EQ(again.descriptor, -1);
  TextFile f;
  // This file exists, so the 100 can only be the earlier short read, not a failure of this open.
  EXPECT_EQ(StopCode([&] { OpenTextFileChecked(f, "other"); }), 100);
  EXPECT_EQ(f.descriptor, -1);
}

TEST_F(FilesTest, ConsoleOutputStopsOnAPendingError) {
  RecordFile art;
  OpenRecordFileUnchecked(art, "nowhere.dat", 24000);
  EXPECT_EQ(StopCode([] { WriteText("hello"); }), 2);
  const std::string& words = machine().console.finalWords;
  // The address varies but its width does not: 21 characters of text, four hex digits, the colon
  // at index 25, four more digits, then the full stop at index 30.
  ASSERT_EQ(words.size(), std::string("Runtime error 002 at 0000:0000.\n").size()) << words;
  EXPECT_EQ(words.substr(0, 21), "Runtime error 002 at ");
  EXPECT_EQ(words[25], ':');
  EXPECT_EQ(words.substr(30), ".\n");
}

TEST_F(FilesTest, HeapErrors) {
  std::uint8_t* a = AllocBlock(2000);
  std::uint8_t* b = AllocBlock(2000);
  EXPECT_NE(a, b);
  // Two blocks of 2000 leave 96 bytes, too few for 1000.
  EXPECT_EQ(StopCode([] { AllocBlock(1000); }), 203);     // a 4096-byte heap is full
  EXPECT_EQ(StopCode([&] { FreeBlock(a, 1000); }), 204);  // not the size it was taken with
  std::uint8_t foreign[16];
  EXPECT_EQ(StopCode([&] { FreeBlock(foreign, 16); }), 204);
  FreeBlock(a, 2000);
  EXPECT_EQ(StopCode([&] { FreeBlock(a, 2000); }), 204);  // twice
  // InUse maps a block size to its number of blocks. Only b is left: the refused frees released
  // nothing, and a was released once.
  EXPECT_EQ(machine().heap.InUse(), (std::map<std::size_t, std::size_t>{{2000, 1}}));
  EXPECT_EQ(AllocBlock(2000), a);  // the freed room is used again
}

TEST(RuntimeErrorLine, HasItsExactForm) {
  // The error number is decimal, padded to three digits; both address halves are upper-case hex,
  // padded to four. The line carries no newline here.
  EXPECT_EQ(RuntimeErrorLine(2, 0x1A2B, 0x00C3), "Runtime error 002 at 1A2B:00C3.");
  EXPECT_EQ(RuntimeErrorLine(203, 0, 0xFFFF), "Runtime error 203 at 0000:FFFF.");
}

}  // namespace
