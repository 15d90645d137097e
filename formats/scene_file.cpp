// SPDX-License-Identifier: MIT
#include "formats/scene_file.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "formats/ansi.h"
#include "formats/artworx.h"
#include "formats/ascii.h"
#include "formats/bin.h"
#include "formats/ice_draw.h"
#include "formats/pcboard.h"
#include "formats/tundra.h"
#include "formats/xbin.h"

namespace formats {

// Connects file names, the format table and the readers and writers. SceneFormatOfName finds a
// format by extension, InfoOf gives its row, and ReadScene and WriteScene hand the call to that
// format's own function. The lists of endings follow kSceneFormats by themselves, but a new format
// also needs a case in both switches. InfoOf falls back to the first row for a value without one.
const SceneFormatInfo& InfoOf(SceneFormat format) {
  for (const SceneFormatInfo& info : kSceneFormats)
    if (info.format == format) return info;
  return kSceneFormats[0];
}

std::vector<std::string> SceneEndings(bool writtenOnly) {
  std::vector<std::string> endings;
  for (const SceneFormatInfo& info : kSceneFormats) {
    if (writtenOnly && !info.written) continue;
    // Each row has three slots, and unused ones are empty; without the test they would add a bare
    // ".".
    for (const std::string_view extension : info.extensions)
      if (!extension.empty()) endings.push_back("." + std::string(extension));
  }
  return endings;
}

std::string JoinedList(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Three items give "a, b or c", two give "a or b", and a single item gets no separator.
    if (i > 0) text += i + 1 == items.size() ? std::string(last) : ", ";
    text += items[i];
  }
  return text;
}

std::optional<SceneFormat> SceneFormatOfName(std::string_view name) {
  // The last dot counts, so "a.b.ANS" gives "ans".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Skipping empty slots keeps a name that ends in a dot from matching one.
  for (const SceneFormatInfo& info : kSceneFormats)
    for (const std::string_view known : info.extensions)
      if (!known.empty() && known == extension) return info.format;
  return std::nullopt;
}

ReadResult ReadScene(SceneFormat format, std::span<const std::uint8_t> file, int columns) {
  switch (format) {
    case SceneFormat::Ansi:
      return ReadAnsi(file, columns);
    case SceneFormat::Bin:
      return ReadBin(file, columns);
    case SceneFormat::XBin:
      // XBin, Artworx and iCE Draw are read without `columns`, so a width the caller asks for has
      // no effect on them.
      return ReadXBin(file);
    case SceneFormat::Artworx:
      return ReadArtworx(file);
    case SceneFormat::IceDraw:
      return ReadIceDraw(file);
    case SceneFormat::PcBoard:
      return ReadPcBoard(file, columns);
    case SceneFormat::Tundra:
      return ReadTundra(file, columns);
    // Leaves the switch for the plain text reader, which also takes any value outside the
    // enumeration.
    case SceneFormat::Ascii:
      break;
  }
  return ReadAscii(file, columns);
}

std::vector<std::uint8_t> WriteScene(SceneFormat format, const Picture& picture) {
  switch (format) {
    case SceneFormat::Ansi:
      return WriteAnsi(picture);
    case SceneFormat::Bin:
      return WriteBin(picture);
    case SceneFormat::XBin:
      return WriteXBin(picture);
    case SceneFormat::Artworx:
      return WriteArtworx(picture);
    case SceneFormat::IceDraw:
      return WriteIceDraw(picture);
    case SceneFormat::PcBoard:
      return WritePcBoard(picture);
    case SceneFormat::Tundra:
      return WriteTundra(picture);
    // Plain text has no writer, so the result is empty.
    case SceneFormat::Ascii:
      break;
  }
  return {};
}

}  // namespace formats
