// SPDX-License-Identifier: MIT
#include "host/pictures_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Checks the choice of the pictures folder in two stages. The parser runs first on text alone with
// a fixed home, then the whole choice runs on a real folder tree under the temporary directory.
// That tree grows between expectations, so the order of the steps in the second test is part of
// what it checks.
TEST(PicturesFolder, TheFolderUserDirsNamesAsItsTwoFormsSayIt) {
  struct Case {
    const char* text;
    const char* found;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/reader/Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"\n",
       "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" \\$Shots\"\n", "/home/reader/My \"Best\" $Shots"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/reader"},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},                    // not $HOME
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},                       // neither form
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},                   // no closing quote
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},  // the last, as a shell
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::PicturesInUserDirs(c.text, "/home/reader"), c.found) << c.text;
}

TEST(PicturesFolder, ThePicturesFolderElseHomeElseTheCurrentFolder) {
  const fs::path root = fs::temp_directory_path() / ("korvan-pictures-" + std::to_string(getpid()));
  // A tree left by an earlier process with the same id could already hold Pictures, and the first
  // expectation would then fail.
  fs::remove_all(root);
  fs::create_directories(root / "home" / ".config");
  const std::string home = (root / "home").string();
  // The unnamed stream closes at the end of this statement, so the text is on disk before
  // PicturesFolder reads it.
  std::ofstream(root / "home" / ".config" / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
  // Named but not there yet: home.
  EXPECT_EQ(host::PicturesFolder({home, "", ""}), home);
  fs::create_directory(root / "home" / "Pictures");
  EXPECT_EQ(host::PicturesFolder({home, "", ""}), home + "/Pictures");
  // XDG_CONFIG_HOME moves the file; without one there, the environment's variable counts.
  EXPECT_EQ(host::PicturesFolder({home, (root / "elsewhere").string(), ""}), home);
  fs::create_directory(root / "shots");
  EXPECT_EQ(host::PicturesFolder({home, (root / "elsewhere").string(), (root / "shots").string()}),
            (root / "shots").string());
  // No home at all: the current folder.
  EXPECT_EQ(host::PicturesFolder({"", "", ""}), ".");
  // A home that is named but does not exist counts the same as an empty one.
  EXPECT_EQ(host::PicturesFolder({(root / "gone").string(), "", ""}), ".");
  fs::remove_all(root);
}

}  // namespace
