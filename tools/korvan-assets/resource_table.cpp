// SPDX-License-Identifier: MIT
#include "tools/korvan-assets/resource_table.h"

#include "resources/resources.h"

namespace {

// Lists the built-in resources under their names, each with a byte view and a preview kind. Build
// enters the whole resources first, then each banner and font on its own; ResourceTable runs it
// once, on first use, and FindResource searches the result. The entries view the resource objects
// without copying them, so those objects must outlive the table.
template <typename T>
std::span<const std::uint8_t> Bytes(const T& object) {
  return {reinterpret_cast<const std::uint8_t*>(&object), sizeof(T)};
}

std::vector<ResourceEntry> Build() {
  using K = PreviewKind;
  std::vector<ResourceEntry> t = {
      {"GaugeRowPatterns", Bytes(GaugeRowPatterns), K::None},
      {"GaugeFullGlyph", Bytes(GaugeFullGlyph), K::None},
      {"FontBoxTemplate", Bytes(FontBoxTemplate), K::FontBox},
      {"SectionCodes", Bytes(SectionCodes), K::None},
      {"LogoGlyphs", Bytes(LogoGlyphs), K::Logo},
      {"MenuLabels", Bytes(MenuLabels), K::None},
      {"IntroScreen1", Bytes(IntroScreen1), K::Screen},
      {"IntroScreen2", Bytes(IntroScreen2), K::Screen},
      {"MainMenuScreen", Bytes(MainMenuScreen), K::Crunched},
      {"ReaderFrameScreen", Bytes(ReaderFrameScreen), K::Crunched},
      {"EndScreen", Bytes(EndScreen), K::Crunched},
      {"HelpScreen", Bytes(HelpScreen), K::Crunched},
      {"SectionBanners", Bytes(SectionBanners), K::Banners},
      {"FontTables", Bytes(FontTables), K::Fonts},
  };
  static constexpr std::string_view kBanners[] = {
      "EditorialsBanner", "ArticlesBanner", "ReviewsBanner", "InterviewsBanner", "ArtworkBanner"};
  for (std::size_t i = 0; i < SectionBanners.size(); ++i) {
    // Numbers count from 1, so SectionBanners[0] becomes EditorialsBanner with number 1. The names
    // are matched by position and must keep the order of the banners.
    t.push_back({kBanners[i], Bytes(SectionBanners[i]), K::Banner, static_cast<int>(i) + 1});
  }
  static constexpr std::string_view kFonts[] = {"Font1", "Font2", "Font3", "Font4", "Font5"};
  for (std::size_t i = 0; i < FontTables.size(); ++i)
    t.push_back({kFonts[i], Bytes(FontTables[i]), K::Font, static_cast<int>(i) + 1});
  return t;
}

}  // namespace

const std::vector<ResourceEntry>& ResourceTable() {
  static const std::vector<ResourceEntry> table = Build();
  return table;
}

// The match is exact, case included, and an unknown name gives null. The pointer stays valid
// because the table is never changed after it is built.
const ResourceEntry* FindResource(std::string_view name) {
  for (const ResourceEntry& e : ResourceTable()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}
