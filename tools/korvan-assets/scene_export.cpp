// SPDX-License-Identifier: MIT
#include "tools/korvan-assets/scene_export.h"

#include <algorithm>

#include "formats/psf.h"
#include "formats/raw_font.h"
#include "formats/sauce.h"
#include "formats/scene_file.h"
#include "resources/crunch_codec.h"
#include "resources/resources.h"
#include "tools/scene/magazine_look.h"

namespace {

// Converts a resource to the bytes of a scene file, with the path's ending choosing the format.
// Fonts go straight to a font writer; pictures become character and attribute cells, decoded first
// if crunched, and then a Picture for the scene writer. Endings match in either case, but the
// suffix given to EndsWith must itself be lower case.
bool EndsWith(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  return std::equal(
      s.begin(), s.end(), text.end() - static_cast<std::ptrdiff_t>(s.size()),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

formats::Picture PictureOfCells(std::span<const std::uint8_t> bytes, const std::string& name) {
  formats::Picture picture;
  picture.width = 80;
  // A row is 80 cells of 2 bytes, so a 1920-byte banner gives 12 rows and all five banners give
  // 60.
  picture.Resize(static_cast<int>(bytes.size() / 160), formats::Cell{});
  for (std::size_t i = 0; i < picture.cells.size(); ++i)
    picture.cells[i] = {bytes[2 * i], bytes[2 * i + 1]};
  formats::Sauce sauce = formats::VgaTextSauce();
  sauce.title = name;
  sauce.author = sauce.group = "KoRVaN";
  sauce.date = kIssueDate;
  picture.sauce = sauce;
  return picture;
}

}  // namespace

bool IsSceneFileName(const std::string& path) {
  const auto format = formats::SceneFormatOfName(path);
  return (format && formats::InfoOf(*format).written) || EndsWith(path, ".psf") ||
         EndsWith(path, ".f16");
}

bool SceneFileOf(const ResourceEntry& entry, const std::string& path, int font,
                 std::vector<std::uint8_t>& bytes, std::string& error) {
  const std::string name(entry.name);
  if (EndsWith(path, ".psf") || EndsWith(path, ".f16")) {
    // The entry with all five tables is refused too, as the file takes a single font.
    if (entry.preview != PreviewKind::Font) {
      error = name + " is not a font (the fonts are Font1 to Font5)";
      return false;
    }
    // The entry's own number picks the font here; the `font` argument matters for pictures alone.
    const formats::Font shown = MagazineFont(entry.number);
    bytes = EndsWith(path, ".psf") ? formats::WritePsf2(shown) : formats::WriteRawFont(shown);
    return true;
  }
  ScreenImage screen{};
  // This views either the entry's bytes or `screen`, so `screen` has to live until PictureOfCells
  // has copied the cells.
  std::span<const std::uint8_t> cells = entry.bytes;
  switch (entry.preview) {
    case PreviewKind::Screen:
    case PreviewKind::Banner:
    case PreviewKind::Banners:
    case PreviewKind::FontBox:
      break;
    case PreviewKind::Crunched:
      for (std::size_t i = 0; i < screen.size(); i += 2) {
        screen[i] = ' ';
        screen[i + 1] = 0x07;
      }
      DecodeCrunchedImage(entry.bytes.data(), static_cast<std::uint16_t>(entry.bytes.size()),
                          screen);
      cells = screen;
      break;
    default:
      error = name + " is not a picture (pictures are the screens, banners and font box)";
      return false;
  }
  formats::Picture picture = PictureOfCells(cells, name);
  // The path must already name a scene format, which IsSceneFileName can establish beforehand. The
  // test below then rejects formats that are known but not written.
  const auto format = *formats::SceneFormatOfName(path);
  if (!formats::InfoOf(format).written) {
    error = path + ": the name must end in " + formats::JoinedList(formats::SceneEndings(true));
    return false;
  }
  if (formats::InfoOf(format).carriesFont) {
    picture.font = MagazineFont(font);
    picture.palette = formats::StandardPalette();
  }
  bytes = formats::WriteScene(format, picture);
  return true;
}
