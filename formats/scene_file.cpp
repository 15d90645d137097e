// SPDX-License-Identifier: MIT
#include "formats/scene_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "formats/ansi.h"
#include "formats/bin.h"
#include "formats/xbin.h"

namespace formats {

std::optional<SceneFormat> SceneFormatOfName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "ans") return SceneFormat::Ansi;
  if (extension == "bin") return SceneFormat::Bin;
  if (extension == "xb") return SceneFormat::XBin;
  return std::nullopt;
}

ReadResult ReadScene(SceneFormat format, std::span<const std::uint8_t> file, int columns) {
  switch (format) {
    case SceneFormat::Ansi:
      return ReadAnsi(file, columns);
    case SceneFormat::Bin:
      return ReadBin(file, columns);
    case SceneFormat::XBin:
      break;
  }
  return ReadXBin(file);
}

std::vector<std::uint8_t> WriteScene(SceneFormat format, const Picture& picture) {
  switch (format) {
    case SceneFormat::Ansi:
      return WriteAnsi(picture);
    case SceneFormat::Bin:
      return WriteBin(picture);
    case SceneFormat::XBin:
      break;
  }
  return WriteXBin(picture);
}

}  // namespace formats
