// SPDX-License-Identifier: MIT
// Where the screenshot key's pictures go: the user's pictures folder, as `xdg-user-dir
// PICTURES` names it (XDG_PICTURES_DIR in user-dirs.dirs under $XDG_CONFIG_HOME, by default
// ~/.config, else in the environment), read here without that program; else $HOME; else the
// current folder. A named folder that is not there is passed over.
#pragma once

#include <string>

namespace host {

struct UserFolders {
  std::string home;                 // $HOME, empty when not set
  std::string configHome;           // $XDG_CONFIG_HOME, empty when not set
  std::string picturesEnvironment;  // $XDG_PICTURES_DIR, empty when not set
};

// From the environment.
UserFolders UserFoldersFromEnvironment();

// The folder for pictures, "." for the current one.
std::string PicturesFolder(const UserFolders& user);

// XDG_PICTURES_DIR's value in the text of a user-dirs.dirs file, $HOME expanded to `home`;
// empty when it has none. The file's lines are XDG_NAME_DIR="$HOME/path" or "/path", the
// path shell-quoted (\" \\ \$ \`).
std::string PicturesInUserDirs(const std::string& text, const std::string& home);

}  // namespace host
