// SPDX-License-Identifier: MIT
#include "host/pictures_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "platform/input_file.h"

namespace host {

namespace {

// Finds the folder that screenshots are saved in. UserFoldersFromEnvironment gathers the
// environment's values once, and PicturesFolder works from them, passing the text of
// user-dirs.dirs to PicturesInUserDirs and testing the candidates with IsFolder.
constexpr std::size_t kMostUserDirsBytes = 64 * 1024;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

UserFolders UserFoldersFromEnvironment() {
  return {Environment("HOME"), Environment("XDG_CONFIG_HOME"), Environment("XDG_PICTURES_DIR")};
}

std::string PicturesInUserDirs(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line, found;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value;
    bool closed = false;
    for (std::size_t i = start + kKey.size(); i < line.size(); ++i) {
      // The character after a backslash is taken as it is, so \" does not end the value.
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    // $HOME must be a whole path component: with home /home/me, "$HOME/Pics" becomes
    // /home/me/Pics, while "$HOMEWORK" is passed over below.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value.replace(0, 5, home);
    } else if (value.empty() || value[0] != '/') {
      continue;  // only the two forms the file may hold
    }
    found = value;  // the last one counts, as when the file is read by a shell
  }
  return found;
}

std::string PicturesFolder(const UserFolders& user) {
  const std::string config = !user.configHome.empty()
                                 ? user.configHome
                                 : (user.home.empty() ? std::string() : user.home + "/.config");
  std::string pictures;
  if (!config.empty()) {
    std::string why;
    pictures = PicturesInUserDirs(
        files::ReadRegularText(config + "/user-dirs.dirs", kMostUserDirsBytes, why), user.home);
  }
  // The environment counts only when the file names no folder. If the file names one that does not
  // exist, the choice falls to the home folder, not to the environment's.
  if (pictures.empty()) pictures = user.picturesEnvironment;
  if (IsFolder(pictures)) return pictures;
  if (IsFolder(user.home)) return user.home;
  return ".";
}

}  // namespace host
