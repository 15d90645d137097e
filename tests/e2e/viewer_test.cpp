// SPDX-License-Identifier: MIT
// korvan --view: the scene's files in the artwork viewer's scrolling, their own font, palette
// and colour mode, the F1 box of their SAUCE record, Left and Right between them, and damaged,
// hostile and fuzzed files shown safely with a one-line note.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "formats/ansi.h"
#include "formats/bin.h"
#include "formats/kvs_picture.h"
#include "formats/xbin.h"
#include "platform/dac.h"
#include "platform/rom_font.h"
#include "platform/vga.h"
#include "resources/resources.h"
#include "tests/formats/png_file.h"
#include "tools/scene/magazine_look.h"
#include "tools/scene/picture_preview.h"

namespace {

namespace fs = std::filesystem;
using e2e::Dump;

// The vector is written as raw bytes, hence binary mode, so the picture codes 10 and 13 are not
// changed as line ends. An empty vector still creates the file, which is what the empty.ans case
// needs. The path comes back so that callers can put it straight into options.view.
fs::path WriteFile(const fs::path& dir, const std::string& name,
                   const std::vector<std::uint8_t>& bytes) {
  const fs::path path = dir / name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Every cell different from its neighbours, rows told apart by their first two cells,
// attribute bit 7 set on every other row; no code that ANSI takes for a control.
formats::Picture Pattern(int width, int height) {
  formats::Picture p;
  // The width is set before Resize, which is given just the height.
  p.width = width;
  p.Resize(height, {});
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      // Columns 0 and 1 hold the row number in base 64, so a view scrolled by a wrong amount
      // cannot pass for the right one: row 299 gives 0x30 + 43 = 0x5B and 0x30 + 4 = 0x34. The
      // other columns cycle through the 48 codes 0xB0 to 0xDF, shifted by one per row.
      const int code = column == 0   ? 0x30 + row % 64
                       : column == 1 ? 0x30 + row / 64
                                     : 0xB0 + (column + row) % 48;
      // The low seven bits run through the colours and bit 7 comes from the row alone: row 1,
      // column 0 gives 7 | 0x80 = 0x87. Bit 7 means blinking or a bright background depending on
      // the colour mode, so the pictures exercise both readings.
      p.At(column, row) = {static_cast<std::uint8_t>(code),
                           static_cast<std::uint8_t>((row * 7 + column) % 128 | (row % 2) << 7)};
    }
  return p;
}

// Odd lines of a glyph are 0x55 and even lines are 0xAA xor the glyph's number, so glyph 3 has
// 0xA9 there and a font loaded one glyph off is noticed. The cast keeps eight bits, so in a
// 512-glyph font the second 256 glyphs repeat the first.
formats::Font CheckerFont(int height, int count) {
  formats::Font font;
  font.height = height;
  for (int i = 0; i < height * count; ++i)
    font.glyphs.push_back(static_cast<std::uint8_t>(i % height % 2 ? 0x55 : 0xAA ^ (i / height)));
  return font;
}

// Components stay within the DAC's range of 0 to 63: entry 15 is {48, 7, 60}. The 16 entries all
// differ, and entry 0 is a strong red instead of black, so a standard palette left in place cannot
// match.
formats::Palette OddPalette() {
  formats::Palette palette{};
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(63 - i), 7,
                                            static_cast<std::uint8_t>(i * 4)};
  return palette;
}

// The F1 box test looks for these strings on the screen. The date is eight digits without
// separators, and the box is expected to show it as 1993-05-02.
formats::Sauce Record(const std::string& title) {
  formats::Sauce sauce = formats::VgaTextSauce();
  sauce.title = title;
  sauce.author = "Test Hand";
  sauce.group = "Seed Crew";
  sauce.date = "19930502";
  return sauce;
}

// Screen rows 1-25 show rows bottom - 24 to bottom (1-based) of `picture`: its first 80
// columns, and past its edges code 0 in grey on black.
void ExpectRows(const Dump& d, const formats::Picture& picture, int bottom,
                const std::string& moment) {
  // `bottom` must be at least 25, or the first rows would get a negative index. A picture shorter
  // than the screen is therefore checked with 25, and the blank cell stands in for its absent
  // rows.
  for (int row = 1; row <= 25; ++row) {
    // The result is 0-based: with bottom 40, screen row 1 is picture row 15 and screen row 25 is
    // picture row 39.
    const int pictureRow = bottom - 25 + row - 1;
    for (int column = 1; column <= 80; ++column) {
      formats::Cell cell{0x00, 0x07};
      if (pictureRow < picture.height && column <= picture.width)
        cell = picture.At(column - 1, pictureRow);
      if (d.Char(column, row) != cell.code || d.Attr(column, row) != cell.attribute) {
        ADD_FAILURE() << moment << ": screen cell " << column << "," << row << " is not cell "
                      << column << "," << pictureRow + 1;
        // One wrong scroll position would make nearly all 2000 cells differ, so the first mismatch
        // is reported and the rest are skipped.
        return;
      }
    }
  }
}

// The adapter's power-on look: its own font and the standard colours.
void ExpectStandardLook(const Dump& d, const std::string& moment) {
  SCOPED_TRACE(moment);
  EXPECT_TRUE(std::equal(RomFont.begin(), RomFont.end(), d.font.begin())) << "the ROM font";
  EXPECT_EQ(d.dac, e2e::PowerOn().dac);
  EXPECT_TRUE(d.blink);
}

// Rows count from 1 as on the screen, while the dump's text counts from 0. A row outside the dump
// throws from at() instead of reading past the end.
bool RowHas(const Dump& d, int row, const std::string& text) {
  return d.text.at(static_cast<std::size_t>(row - 1)).find(text) != std::string::npos;
}

// The F1 box (rows 2-24) has a line holding `text`.
bool BoxHas(const Dump& d, const std::string& text) {
  for (int row = 2; row <= 24; ++row)
    if (RowHas(d, row, text)) return true;
  return false;
}

// The picture carries its own font, palette, iCE colours and record together, and has 40 rows so
// that there is something to scroll. The dumps check the adapter's state, and the screenshot
// checks the pixels that come out of it.
TEST(Viewer, XBinShowsInItsOwnFontAndPaletteWithIceColoursAsThePreviewDraws) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture picture = Pattern(80, 40);
  picture.font = CheckerFont(16, 256);
  picture.palette = OddPalette();
  picture.iceColours = true;
  picture.sauce = Record("Checkers");
  const fs::path file = WriteFile(dir, "checkers.xb", formats::WriteXBin(picture));
  const fs::path shot = dir / "top.png";
  e2e::RunOptions options;
  options.view = {file};
  const auto run = e2e::Run("idle\ndump top\nscreenshot " + shot.string() +
                                "\nkey PgDn\nidle\ndump down\nkey Esc\nidle\ndump end\n",
                            options);
  ASSERT_EQ(run.exitCode, 0);

  const Dump& top = run["top"];
  ExpectRows(top, picture, 25, "opened");
  // A PgDn moves 24 rows, which would put row 49 at the bottom; the piece has 40 rows, so the view
  // stops there.
  ExpectRows(run["down"], picture, 40, "PgDn stops at the last row");
  EXPECT_TRUE(
      std::equal(picture.font->glyphs.begin(), picture.font->glyphs.end(), top.font.begin()));
  // A colour number is not itself a DAC index: the attribute controller maps one to the other. A
  // fresh adapter supplies that mapping, so the palette is looked for in the entries that the
  // screen's colours really use.
  const pc::VgaAdapter vga;
  for (int colour = 0; colour < 16; ++colour) {
    const auto& entry = top.dac[vga.attributes().DacIndex(colour)];
    const auto& wanted = (*picture.palette)[static_cast<std::size_t>(colour)];
    EXPECT_EQ(entry, (std::array<int, 3>{wanted[0], wanted[1], wanted[2]})) << colour;
  }
  // With blinking off, bit 7 of an attribute selects a bright background. Pattern sets that bit on
  // every other row, so the pixel comparison below depends on this too.
  EXPECT_FALSE(top.blink);

  // The screen is the top of korvan-artfile's preview of the same file.
  PngPixels screen;
  // The preview draws the whole piece and the screenshot just its first 25 rows. With equal
  // widths, one running index names the same pixel in both, which is why the width is asserted
  // before the loop.
  ASSERT_TRUE(ReadPng(shot.string(), screen));
  const PreviewImage preview = RenderPicture(picture, *picture.font);
  ASSERT_EQ(screen.width, preview.width);
  long differ = 0;
  for (int i = 0; i < screen.width * screen.height; ++i)
    differ +=
        screen.pixels[static_cast<std::size_t>(i)] != preview.pixels[static_cast<std::size_t>(i)];
  EXPECT_EQ(differ, 0);

  // Esc leaves a cleared screen in the standard look.
  const Dump& end = run["end"];
  EXPECT_TRUE(end.ended);
  ExpectStandardLook(end, "after Esc");
  EXPECT_TRUE(end.cursor.visible);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(end.Chars(row), std::string(80, ' '));
}

TEST(Viewer, F1ShowsTheSauceRecordInTheStandardLookAndAnyKeyBringsThePieceBack) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture ans = Pattern(80, 30);
  ans.iceColours = true;
  ans.sauce = Record("Night Shift");
  const std::vector<std::uint8_t> bytes = formats::WriteAnsi(ans);
  formats::Picture bin = Pattern(80, 12);
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "night.ans", bytes), WriteFile(dir, "plain.bin", [&] {
                    std::vector<std::uint8_t> raw;
                    for (const formats::Cell& c : bin.cells)
                      raw.insert(raw.end(), {c.code, c.attribute});
                    return raw;
                  }())};
  const auto run = e2e::Run(
      "idle\ndump piece\nkey F1\nidle\ndump box\nkey Esc\nidle\ndump back\n"
      "key Right\nidle\nkey F1\nidle\ndump plain-box\nkey Esc Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);

  const Dump& box = run["box"];
  ExpectStandardLook(box, "the box");
  EXPECT_TRUE(RowHas(box, 2, "night.ans (1 of 2)"));
  EXPECT_TRUE(BoxHas(box, "Title    Night Shift"));
  EXPECT_TRUE(BoxHas(box, "Author   Test Hand"));
  EXPECT_TRUE(BoxHas(box, "Group    Seed Crew"));
  EXPECT_TRUE(BoxHas(box, "Date     1993-05-02"));
  // The size the record gives: the bytes before its end-of-file byte.
  const std::size_t data = bytes.size() - formats::kSauceBytes - 1;
  EXPECT_TRUE(BoxHas(box, "Size     " + std::to_string(data) + " bytes"));
  EXPECT_TRUE(BoxHas(box, "Format   ANSi, 80x30, iCE colours"));
  EXPECT_TRUE(BoxHas(box, "Type     1/1 (character, ANSi); TInfo 80, 30, 0, 0"));
  EXPECT_TRUE(BoxHas(box, "Flags    0x05: iCE colours, 9-pixel letters"));
  EXPECT_TRUE(BoxHas(box, "TInfoS   IBM VGA"));
  EXPECT_TRUE(BoxHas(box, "Font     IBM VGA, 8x16"));
  EXPECT_TRUE(BoxHas(box, "Screen   80x25 characters of 9x16, 720x400, 4:3"));
  // Outside the box the piece stays.
  EXPECT_EQ(box.RowBytes(1), run["piece"].RowBytes(1));

  const Dump& back = run["back"];
  EXPECT_EQ(back.cells, run["piece"].cells);
  EXPECT_FALSE(back.blink) << "the piece's iCE colours come back";
  ExpectRows(back, ans, 25, "after the box");

  // A file with no record: 160 columns without one, the first 80 shown, and which they are.
  const Dump& plain = run["plain-box"];
  EXPECT_TRUE(BoxHas(plain, "SAUCE    none"));
  EXPECT_TRUE(BoxHas(plain, "Size     1920 bytes"));
  EXPECT_TRUE(BoxHas(plain, "Format   Binary text, 160x6"));
  EXPECT_TRUE(BoxHas(plain, "Columns  1-80 of 160"));
  EXPECT_FALSE(BoxHas(plain, "Type")) << "no record, no record fields";
}

TEST(Viewer, TallAndShortPiecesScrollWithinTheirRows) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture tall = Pattern(80, 300);
  // Both .bin pieces get a record because a binary without one opens at 160 columns, and
  // ExpectRows would then find the rows joined in pairs.
  tall.sauce = Record("Tall");
  formats::Picture shortPiece = Pattern(80, 10);
  shortPiece.sauce = Record("Short");
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "tall.bin", formats::WriteBin(tall)),
                  WriteFile(dir, "short.bin", formats::WriteBin(shortPiece))};
  std::string script = "idle\ndump top\nkey Down Down Down\nidle\ndump down-3\n";
  // After three Downs the bottom row is 28, and eleven PgDns of 24 bring it to 292. One more would
  // reach 316 and is held at 300, so this covers both a full page and a shortened one.
  for (int i = 0; i < 11; ++i) script += "key PgDn\n";
  script +=
      "idle\ndump pgdn-11\nkey PgDn\nidle\ndump end-of-piece\nkey Down PgDn\nidle\ndump past\n";
  script += "key PgUp\nidle\ndump pgup\n";
  // From bottom row 276 it is 251 rows back to 25, which eleven PgUps cover. The other two check
  // that the view stays at the top.
  for (int i = 0; i < 13; ++i) script += "key PgUp\n";
  script +=
      "idle\ndump back-at-top\nkey Right\nidle\ndump short\nkey Down PgDn\nidle\ndump short-down\n";
  script += "key Left\nidle\ndump tall-again\nkey Esc\nidle\n";
  const auto run = e2e::Run(script, options);
  ASSERT_EQ(run.exitCode, 0);

  ExpectRows(run["top"], tall, 25, "opened");
  ExpectRows(run["down-3"], tall, 28, "three Downs");
  ExpectRows(run["pgdn-11"], tall, 28 + 11 * 24, "eleven PgDns");
  ExpectRows(run["end-of-piece"], tall, 300, "a PgDn up to the last row");
  ExpectRows(run["past"], tall, 300, "nothing past the last row");
  ExpectRows(run["pgup"], tall, 276, "PgUp from the end");
  ExpectRows(run["back-at-top"], tall, 25, "PgUps back to the top");
  ExpectRows(run["short"], shortPiece, 25, "a 10-row piece, blanks below it");
  ExpectRows(run["short-down"], shortPiece, 25, "a short piece does not move");
  ExpectRows(run["tall-again"], tall, 25, "Left opens the piece again at its top");
}

TEST(Viewer, LeftAndRightMoveBetweenTheFilesEachInItsOwnLook) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture xb = Pattern(80, 25);
  xb.font = CheckerFont(16, 256);
  xb.palette = OddPalette();
  formats::Picture ans = Pattern(80, 25);
  // The layers hold one character per cell, the colours as hex digits: foreground E on background
  // 1 becomes the attribute 0x1E expected below.
  const std::string kvs = "# title: Source\nkvs 80x1\nchars:\n" + std::string(80, 'A') +
                          "|\nfg:\n" + std::string(80, 'E') + "|\nbg:\n" + std::string(80, '1') +
                          "|\n";
  e2e::RunOptions options;
  options.view = {WriteFile(dir, "a.xb", formats::WriteXBin(xb)),
                  WriteFile(dir, "b.ans", formats::WriteAnsi(ans)),
                  WriteFile(dir, "c.kvs", {kvs.begin(), kvs.end()})};
  const auto run = e2e::Run(
      "idle\nkey Left\nidle\ndump first\nkey Right\nidle\ndump second\nkey Right\nidle\n"
      "dump third\nkey Right\nidle\ndump still-third\nkey Left Left\nidle\ndump first-again\n"
      "key Esc\nidle\n",
      options);
  ASSERT_EQ(run.exitCode, 0);

  ExpectRows(run["first"], xb, 25, "Left on the first file");
  EXPECT_TRUE(
      std::equal(xb.font->glyphs.begin(), xb.font->glyphs.end(), run["first"].font.begin()));
  ExpectRows(run["second"], ans, 25, "Right");
  ExpectStandardLook(run["second"], "an .ANS file after an .XB with its own font and palette");
  const Dump& third = run["third"];
  EXPECT_EQ(third.Chars(1), std::string(80, 'A'));
  EXPECT_EQ(third.Attr(1, 1), 0x1E);
  EXPECT_EQ(third.Char(1, 2), 0) << "below the source's one row";
  // A source shows in the magazine's start-up font, as the artwork section first shows it.
  EXPECT_EQ(third.Glyph('A'), [] {
    // The table starts at character 33 with 16 bytes a glyph, so 'A' (65) begins at byte 32 * 16 =
    // 512.
    GlyphBitmap g;
    std::copy_n(FontTables[1].begin() + ('A' - 33) * 16, 16, g.lines.begin());
    return g;
  }());
  EXPECT_EQ(run["still-third"].cells, third.cells) << "Right on the last file";
  ExpectRows(run["first-again"], xb, 25, "back to the first");
  EXPECT_EQ(run["first-again"].dac, run["first"].dac);
}

// One damaged or unreadable file: what it is made of, and the start of the note that the
// viewer shows on row 25 until the next key.
struct Damaged {
  std::string name;
  std::vector<std::uint8_t> bytes;  // written to `name`, unless `directory`
  std::string note;
  bool directory = false;
};

std::vector<Damaged> DamagedFiles() {
  formats::Picture p = Pattern(80, 30);
  const std::vector<std::uint8_t> xb = formats::WriteXBin(p);
  std::vector<std::uint8_t> cut(xb.begin(), xb.begin() + 600);
  std::vector<std::uint8_t> odd(3201, 0x41);
  std::vector<std::uint8_t> jump = {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4', 'a',
                                    1,  0,   0,   0,   0,   0,   0,   0,   90,  'b'};
  std::vector<std::uint8_t> lying = formats::WriteAnsi(Pattern(80, 3));
  lying[lying.size() - formats::kSauceBytes + 104] = 3;  // three comment lines, no block
  const std::string badKvs = "kvs 80x2\nchars:\n" + std::string(80, 'x') + "|\n";
  return {
      {"cut.xb", cut, "the image ends after"},
      {"noheader.xb", {'X', 'B', 'O', 'X', 1, 2, 3}, "not an XBin file"},
      {"odd.bin", odd, "the last cell has no attribute byte"},
      {"lying.ans", lying, "the SAUCE record counts 3"},
      {"bad.kvs", {badKvs.begin(), badKvs.end()}, "bad.kvs:4: the chars layer ends early"},
      {"text.txt", {'h', 'i', 13, 10, 'x'}, "read as ANSi: the name does not end in .ans"},
      {"short.adf", std::vector<std::uint8_t>(300, 1), "not an Artworx file: 300 bytes"},
      {"plain.idf", std::vector<std::uint8_t>(5000, 0), "not an iCE Draw file"},
      {"jump.tnd", jump, "a jump to column 91, row 1 is outside the picture"},
      {"missing.ans", {}, "cannot read "},
      {"folder.ans", {}, "cannot read ", true},
      {"empty.ans", {}, "the file holds no picture"},
  };
}

TEST(Viewer, DamagedFilesShowWhatCanBeReadWithAOneLineNote) {
  const fs::path dir = e2e::ScratchDirectory();
  const std::vector<Damaged> cases = DamagedFiles();
  e2e::RunOptions options;
  std::string script;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Damaged& c = cases[i];
    if (c.directory) {
      fs::create_directory(dir / c.name);
    } else if (c.name != "missing.ans") {
      WriteFile(dir, c.name, c.bytes);
    }
    options.view.push_back(dir / c.name);
    const std::string n = std::to_string(i);
    script += "idle\ndump note-" + n + "\nkey Up\nidle\ndump after-" + n + "\nkey Right\n";
  }
  script += "idle\nkey Esc\nidle\n";
  const auto run = e2e::Run(script, options);
  ASSERT_EQ(run.exitCode, 0);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Dump& note = run["note-" + std::to_string(i)];
    const Dump& after = run["after-" + std::to_string(i)];
    EXPECT_TRUE(RowHas(note, 25, cases[i].note)) << note.text[24];
    EXPECT_EQ(note.Attr(1, 25), 0x4F);
    // The note goes at the next key; the rows above it never showed it.
    EXPECT_NE(after.Attr(1, 25), 0x4F);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(note.RowBytes(row), after.RowBytes(row));
  }
  // The cut XBin shows the cells it holds: all of the first row.
  formats::Picture p = Pattern(80, 30);
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(run["after-0"].Char(column, 1), p.At(column - 1, 0).code);
  // A missing file's note names it and says why.
  EXPECT_TRUE(RowHas(run["note-9"], 25, "missing.ans: No such file or directory"));
  EXPECT_TRUE(RowHas(run["note-10"], 25, "it is a directory"));
}

// Names that are not files are never opened: the viewer notes it at once and goes on (a FIFO
// would hold an open for ever, a device could be read without end).
TEST(Viewer, FilesThatAreNotFilesGetTheirNoteAtOnce) {
  const fs::path dir = e2e::ScratchDirectory();
  struct Case {
    std::string name;
    std::string note;
  };
  std::vector<Case> cases;
  ASSERT_EQ(mkfifo((dir / "fifo.ans").c_str(), 0644), 0);
  cases.push_back({"fifo.ans", "cannot read fifo.ans: it is a FIFO, not a regular file"});
  fs::create_symlink(dir / "fifo.ans", dir / "link.xb");
  cases.push_back({"link.xb", "cannot read link.xb: it is a FIFO, not a regular file"});
  // A device of the test's own, where mknod is allowed (zero: endless bytes).
  if (mknod((dir / "zero.bin").c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0)
    cases.push_back({"zero.bin", "cannot read zero.bin: it is a device, not a regular file"});
  e2e::RunOptions options;
  std::string script;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    options.view.push_back(dir / cases[i].name);
    script += "idle\ndump note-" + std::to_string(i) + "\nkey Right\n";
  }
  script += "idle\nkey Esc\nidle\n";
  const auto run = e2e::Run(script, options);
  ASSERT_EQ(run.exitCode, 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Dump& note = run["note-" + std::to_string(i)];
    EXPECT_TRUE(RowHas(note, 25, cases[i].note)) << note.text[24];
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.ans"));
}

// Valid files of every format with bytes changed, cut or added at random, and random bytes
// under every ending: each is shown, scrolled, its box opened, and the viewer goes on.
TEST(Viewer, FuzzedFilesOfEveryFormatAreShownSafely) {
  const fs::path dir = e2e::ScratchDirectory();
  formats::Picture p = Pattern(80, 60);
  p.font = CheckerFont(16, 256);
  p.palette = OddPalette();
  p.iceColours = true;
  p.sauce = Record("Fuzzed");
  p.sauce->comments = {"one", "two"};
  const std::string kvsText = formats::KvsOfPicture(Pattern(80, 30));
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds = {
      {"xb", formats::WriteXBin(p)},
      {"ans", formats::WriteAnsi(p)},
      {"bin", formats::WriteBin(p)},
      {"kvs", {kvsText.begin(), kvsText.end()}}};
  std::mt19937 random(18);
  e2e::RunOptions options;
  std::string script;
  for (int i = 0; i < 48; ++i) {
    const auto& [ending, seed] = seeds[static_cast<std::size_t>(i % 4)];
    std::vector<std::uint8_t> bytes = seed;
    switch (i / 4 % 4) {
      case 0:  // bytes changed anywhere, the header and the record too
        for (int k = 0; k < 40; ++k)
          bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        break;
      case 1:  // cut anywhere
        bytes.resize(random() % bytes.size());
        break;
      case 2:  // a record lying about sizes and counts, then bytes added
        for (int k = 1; k <= 30; ++k) bytes[bytes.size() - static_cast<std::size_t>(k)] = 0xFF;
        bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), 500, 0x1B);
        break;
      default:  // nothing but noise
        bytes.assign(random() % 20000, 0);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        break;
    }
    options.view.push_back(WriteFile(dir, "fuzz" + std::to_string(i) + "." + ending, bytes));
    script += "idle\nkey PgDn Down F1\nidle\ndump " + std::to_string(i) + "\nkey Esc PgUp Right\n";
  }
  script += "idle\nkey Esc\nidle\n";
  const auto run = e2e::Run(script, options);
  ASSERT_EQ(run.exitCode, 0);
  for (int i = 0; i < 48; ++i)
    EXPECT_TRUE(RowHas(run[std::to_string(i)], 2, "fuzz" + std::to_string(i) + "."));
}

}  // namespace
