// SPDX-License-Identifier: MIT
// Runs the magazine under the headless host with a script and reads back its state dumps.
// The dumps stay in memory: a script line "dump NAME" comes back parsed, by name. (The file
// format itself is held by the headless contract test.)
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/magazine.h"
#include "platform/types.h"

namespace e2e {

struct Dump {
  std::string json;  // the dump as the host writes it
  double timeMs = 0;
  bool ended = false;
  std::optional<int> exitCode;
  std::vector<std::string> text;    // 25 rows (or the rows shown), UTF-8
  std::vector<std::uint8_t> cells;  // character, attribute, row-major
  // Outside the power-on shape: the rows shown, the character size, the monitor's shape, and
  // the glyphs of the font maps of attribute bit 3 clear and set (cellHeight bytes each).
  struct {
    bool given = false;
    int rows = 25, cellWidth = 9, cellHeight = 16;
    bool squarePixels = false;
    int mapClear = 0, mapSet = 0;
  } screen;
  std::vector<std::uint8_t> glyphs, glyphsBit3;
  std::array<std::array<int, 3>, 256> dac{};
  std::array<std::uint8_t, 4096> font{};  // 16 scan lines per code
  struct {
    int column = 0, row = 0;
    bool visible = false;
    int start = 0, end = 0;
  } cursor;
  std::map<std::size_t, std::size_t> heap;  // block size -> blocks in use
  int fontNumber = 0;
  int lastKey = 0;
  bool blink = true;  // attribute bit 7 blinks (else it brightens the background)

  std::uint8_t Char(int column, int row) const {
    return cells[static_cast<std::size_t>(CellOffset(column, row))];
  }
  std::uint8_t Attr(int column, int row) const {
    return cells[static_cast<std::size_t>(CellOffset(column, row)) + 1];
  }
  int Colour(int column, int row) const { return Attr(column, row) & 15; }
  // The character bytes of columns first-last of a row.
  std::string Chars(int row, int first = 1, int last = 80) const;
  GlyphBitmap Glyph(int code) const;
  // The 160 bytes of one row, characters and attributes.
  std::string RowBytes(int row) const;
};

struct RunResult {
  int exitCode = -1;
  std::string output;  // what the process printed on standard output
  std::map<std::string, Dump> dumps;
  const Dump& operator[](const std::string& name) const;
};

struct RunOptions {
  std::filesystem::path dataDirectory = KORVAN_DATA_DIR;
  // The program to run instead of the magazine from its start: the magazine opened at a
  // place (--open), or the viewer over files read from these paths (--view).
  std::optional<MagazinePlace> openAt;
  std::vector<std::filesystem::path> view;
  int baud = 0;  // --baud with --view
  // Called after every front-end turn once a dump of this name has been written; runs once.
  std::string hookAfterDump;
  std::function<void()> hook;
  // The front-end keeps every turn, so the platform polls one by one where it would leave
  // idle polls out: the reference for runs that move time on in steps.
  bool everyTurn = false;
};

RunResult Run(const std::string& script, const RunOptions& options = {});

// The state of a machine at power-on, before the program runs: the shell's screen, the ROM
// font, the standard palette and the cursor.
const Dump& PowerOn();

// The keys from power-on to the main menu: close the font selector, dismiss both intros.
inline constexpr std::string_view kToMainMenu =
    "key Enter\nidle\nkey Space\nidle\nkey Space\nidle\n";

// A fresh scratch directory under the system's temporary directory.
std::filesystem::path ScratchDirectory();

// A scratch copy of the shipped data files with some packs replaced: `packs` maps a pack's
// name ("KOR_EDIT.PAK") to its bytes. Each replaced pack gets one more article at its end,
// titled "Filler", whose one body line brings the file's byte sum to the shipped file's, so
// the data check passes.
std::filesystem::path DataFolderWithPacks(const std::map<std::string, std::string>& packs);

// One article of a pack as the reader shows it: header lines and body lines cut to 76.
struct PackArticle {
  std::string title, author, date;
  std::vector<std::string> lines;
};
std::vector<PackArticle> ReadPack(const std::filesystem::path& file);

}  // namespace e2e
