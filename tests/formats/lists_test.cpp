// SPDX-License-Identifier: MIT
// One list per kind of thing: the formats korvan reads and writes are named in one table
// (formats/scene_file.h) and the built-in resources in another (korvan-assets' resource
// table). Every document, page and completion that lists them is checked here against the
// table, so that a new format or resource missing from one of them fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "formats/scene_file.h"
#include "tools/korvan-assets/resource_table.h"

namespace {

namespace fs = std::filesystem;
using Endings = std::set<std::string>;

std::string Read(const std::string& relative) {
  std::ifstream in(fs::path(KORVAN_SOURCE_DIR) / relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text after the first `from` up to the first `to` after it (or the end).
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  std::size_t start = text.find(from);
  EXPECT_NE(start, std::string::npos) << from;
  if (start == std::string::npos) return "";
  start += from.size();
  const std::size_t end = text.find(to, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The file endings named in `text` (".ans", "OUT.ans", "\\fP.bin"), lower case without the
// dot; the endings of other files that documents mention beside them are left out.
Endings EndingsIn(const std::string& text) {
  static const Endings kOthers = {"kvs", "png", "psf", "f16", "bdf", "gif", "md", "dat",
                                  "pak", "cru", "txt", "in",  "gz",  "cpp", "h"};
  // A dot at a line's start is a manual page's request, not an ending.
  static const std::regex kEnding(R"((?:^|[^\n/])\.([A-Za-z][A-Za-z0-9]{1,2})\b)");
  Endings endings;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kEnding);
       it != std::sregex_iterator(); ++it) {
    std::string ending = (*it)[1];
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!kOthers.contains(ending)) endings.insert(ending);
  }
  return endings;
}

Endings Table(bool writtenOnly) {
  Endings endings;
  for (const std::string& ending : formats::SceneEndings(writtenOnly))
    endings.insert(ending.substr(1));
  return endings;
}

struct ListedAt {
  const char* file;
  const char* from;  // where the list starts ...
  const char* to;    // ... and what follows it
  bool writtenOnly;  // the formats korvan writes, or all it reads
};

TEST(OneList, EveryListOfFormatsIsTheTables) {
  const ListedAt lists[] = {
      {"README.md", "| `--view FILE...`", "\n", false},
      {"README.md", "- `korvan-artfile` builds", "- `korvan-assets`", false},
      {"README.md", "- `korvan-assets` lists", "- `korvan-pack`", true},
      {"docs/scene-formats.md", "## The formats", "## SAUCE", false},
      {"docs/web.md", "\"View files\"", "\"Save picture\"", false},
      {"docs/art-file.md", "korvan-artfile export SOURCE.kvs", "\n", true},
      {"docs/art-file.md", "korvan-artfile import IN", "\n", false},
      {"docs/korvan-assets.md", "FILE's name ends in one", "- `.psf`", true},
      {"docs/man/korvan.1.in", ".BI \\-\\-view", ".TP", false},
      {"docs/man/korvan-artfile.1.in", "SOURCE.kvs OUT", "\n", true},
      {"docs/man/korvan-artfile.1.in", ".I IN", "\n", false},
      {"docs/man/korvan-artfile.1.in", ".BI export", ".TP", true},
      {"docs/man/korvan-artfile.1.in", ".BI import", ".TP", false},
      {"docs/man/korvan-assets.1.in", "ends in an art-scene format", "where it ends in", true},
  };
  for (const ListedAt& list : lists) {
    SCOPED_TRACE(std::string(list.file) + " from \"" + list.from + "\"");
    EXPECT_EQ(EndingsIn(Between(Read(list.file), list.from, list.to)), Table(list.writtenOnly));
  }
  // The page's file chooser: exactly the endings, and korvan's sources.
  const std::string accept = Between(Read("web/index.html"), "accept=\"", "\">");
  std::string wanted;
  for (const std::string& ending : formats::SceneEndings()) wanted += ending + ",";
  EXPECT_EQ(accept, wanted + ".kvs");
  // The completion of --view: the endings and korvan's sources, in both cases.
  const std::string completion = Between(Read("dist/bash-completion/korvan"), "-X '!*.@(", ")'");
  Endings offered;
  std::stringstream words(completion);
  for (std::string word; std::getline(words, word, '|');) offered.insert(word);
  Endings both;
  for (std::string ending : Table(false)) {
    both.insert(ending);
    for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    both.insert(ending);
  }
  both.insert({"kvs", "KVS"});
  EXPECT_EQ(offered, both);
}

// The documents of korvan-assets name every resource of its table: each by name, or, for
// the one-banner and one-font entries, the first and last of their range.
TEST(OneList, EveryResourceIsInTheDocumentsAndEveryDeclarationInTheTable) {
  const std::string guide = Read("docs/korvan-assets.md");
  const std::string manual = Between(Read("docs/man/korvan-assets.1.in"), ".SH RESOURCES", ".SH ");
  for (const ResourceEntry& entry : ResourceTable()) {
    const std::string name(entry.name);
    SCOPED_TRACE(name);
    const bool inRange = entry.preview == PreviewKind::Banner || entry.preview == PreviewKind::Font;
    if (inRange && name != "EditorialsBanner" && name != "ArtworkBanner" && name != "Font1" &&
        name != "Font5")
      continue;
    EXPECT_NE(guide.find("`" + name + "`"), std::string::npos) << "docs/korvan-assets.md";
    EXPECT_NE(manual.find(name), std::string::npos) << "korvan-assets.1";
  }
  // Every resource the program declares is in the table.
  const std::string declarations = Read("resources/resources.h");
  static const std::regex kDeclared(R"(extern const [^;]* (\w+);)");
  int declared = 0;
  for (auto it = std::sregex_iterator(declarations.begin(), declarations.end(), kDeclared);
       it != std::sregex_iterator(); ++it, ++declared)
    EXPECT_NE(FindResource((*it)[1].str()), nullptr) << (*it)[1];
  EXPECT_EQ(declared, 14);
}

}  // namespace
