// SPDX-License-Identifier: MIT
#include "tools/korvan-assets/preview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/printable.h"
#include "platform/rom_font.h"
#include "platform/vga.h"
#include "render/frame_renderer.h"
#include "resources/crunch_codec.h"
#include "resources/resources.h"

namespace {

// Renders one built-in resource as a PNG by way of a text screen. WritePreview loads glyphs into a
// VgaAdapter, builds a ScreenImage of character and attribute byte pairs for the entry's preview
// kind, copies it to the adapter's cells and has the frame renderer turn those into pixels. The
// image builders never touch the adapter, so glyphs and cells can be prepared separately. Both
// must be in place before RenderFrame runs.
constexpr std::uint8_t kClearedAttribute = 0x07;

void LoadRomFont(pc::VgaAdapter& vga) {
  for (int code = 0; code < 256; ++code)
    vga.SetGlyphRows(code, &RomFont[static_cast<std::size_t>(code) * 16]);
}

// Codes 33-255 of a font table, except the gauge's 198 and 199, as the magazine loads it.
void LoadFontTable(pc::VgaAdapter& vga, const FontTable& table) {
  for (int code = 33; code < 256; ++code) {
    if (code == 198 || code == 199) continue;
    // The table has no entries for codes below 33, so code 65 is read at (65 - 33) * 16 = 512. The
    // slots of 198 and 199 still take up room in it, which keeps this formula valid past them.
    vga.SetGlyphRows(code, &table[static_cast<std::size_t>(code - 33) * 16]);
  }
}

// Blanks need a real attribute as well as a space: cells that a decoded stream leaves alone keep
// this pair.
ScreenImage ClearedScreen() {
  ScreenImage image{};
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = ' ';
    image[i + 1] = kClearedAttribute;
  }
  return image;
}

ScreenImage Decoded(std::span<const std::uint8_t> stream) {
  ScreenImage image = ClearedScreen();
  // The length is passed in 16 bits, so a stream must be shorter than 65536 bytes.
  DecodeCrunchedImage(stream.data(), static_cast<std::uint16_t>(stream.size()), image);
  return image;
}

ScreenImage MainMenuBackdrop() { return Decoded({MainMenuScreen.data(), MainMenuScreen.size()}); }

void ShowImage(pc::VgaAdapter& vga, const ScreenImage& image) {
  for (int cell = 0; cell < 2000; ++cell) {
    vga.SetCell(cell, image[static_cast<std::size_t>(cell) * 2],
                image[static_cast<std::size_t>(cell) * 2 + 1]);
  }
}

ScreenImage WithBanner(const BannerImage& banner) {
  ScreenImage image = MainMenuBackdrop();
  // A banner is 12 full rows of 160 bytes, so one copy from the left edge of row 11 covers rows
  // 11-22.
  std::copy(banner.begin(), banner.end(), image.begin() + CellOffset(1, 11));
  return image;
}

ScreenImage WithFontBox() {
  ScreenImage image = MainMenuBackdrop();
  for (std::size_t i = 0; i < FontBoxTemplate.size(); i += 2) {
    // The character byte alone marks a transparent cell. Skipping the pair keeps both the menu's
    // character and its colour there.
    if (FontBoxTemplate[i] == kTransparentCell) continue;
    image[i] = FontBoxTemplate[i];
    image[i + 1] = FontBoxTemplate[i + 1];
  }
  return image;
}

void Text(ScreenImage& image, int column, int row, const char* text, std::uint8_t attribute) {
  // Text past column 80 is dropped rather than wrapped into the next row. The row is not checked,
  // so callers must pass one on the screen.
  for (; *text != '\0' && column <= 80; ++text, ++column) {
    image[static_cast<std::size_t>(CellOffset(column, row))] = static_cast<std::uint8_t>(*text);
    image[static_cast<std::size_t>(CellOffset(column, row) + 1)] = attribute;
  }
}

// All 256 codes in a 16x16 grid, hex labels along the edges.
ScreenImage GlyphChart(int font) {
  ScreenImage image = ClearedScreen();
  char title[64];
  std::snprintf(title, sizeof title, "Font %d: codes 00-FF", font);
  Text(image, 3, 1, title, 0x0F);
  const char* hex = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    const char label[2] = {hex[i], 0};
    Text(image, 8 + i * 4, 3, label, 0x08);
    Text(image, 4, 5 + i, label, 0x08);
    Text(image, 5, 5 + i, "x", 0x08);
  }
  for (int code = 0; code < 256; ++code) {
    // Code 4B, for example, lands in column 8 + 11 * 4 = 52 and row 5 + 4 = 9, under label B and
    // beside label 4.
    const int column = 8 + (code % 16) * 4;
    const int row = 5 + code / 16;
    // The cells are written directly because Text would take code 00 for the end of the string.
    image[static_cast<std::size_t>(CellOffset(column, row))] = static_cast<std::uint8_t>(code);
    image[static_cast<std::size_t>(CellOffset(column, row) + 1)] = 0x0F;
  }
  // These 78 characters fill columns 3 to 80 exactly; a longer note would lose its end.
  Text(image, 3, 23,
       "Codes 0-32, 198 and 199 keep the system shapes; the magazine never loads them.", 0x07);
  return image;
}

// The end screen with the logo in its two places and the prompt, as the exit screen draws them.
ScreenImage LogoOnEndScreen() {
  ScreenImage image = Decoded({EndScreen.data(), EndScreen.size()});
  // The copies take columns 44-47 and 64-67, which leaves 49-62 for the 14 characters of the
  // prompt. Codes 211-214 form the upper row and 215-218 the lower, the same codes WritePreview
  // redefines from LogoGlyphs.
  for (int column : {44, 64}) {
    for (int i = 0; i < 4; ++i) {
      image[static_cast<std::size_t>(CellOffset(column + i, 21))] =
          static_cast<std::uint8_t>(211 + i);
      image[static_cast<std::size_t>(CellOffset(column + i, 21) + 1)] = 0x0A;
      image[static_cast<std::size_t>(CellOffset(column + i, 22))] =
          static_cast<std::uint8_t>(215 + i);
      image[static_cast<std::size_t>(CellOffset(column + i, 22) + 1)] = 0x0A;
    }
  }
  Text(image, 49, 21, "pReSs aNy kEy!", 0x02);
  return image;
}

}  // namespace

bool WritePreview(const ResourceEntry& entry, int font, const std::string& path,
                  std::string& error) {
  pc::VgaAdapter vga;
  vga.SetCursorShape(0x26, 0x07);  // hidden
  LoadRomFont(vga);
  // The table goes over the ROM font, which must be loaded first to supply the codes a table
  // leaves out. A number outside 1-5 keeps the ROM shapes without an error.
  if (font >= 1 && font <= 5) LoadFontTable(vga, FontTables[static_cast<std::size_t>(font - 1)]);
  ScreenImage image{};
  switch (entry.preview) {
    case PreviewKind::None:
      error = std::string(entry.name) + " is a small table with nothing to preview";
      return false;
    case PreviewKind::Screen:
      std::copy(entry.bytes.begin(), entry.bytes.end(), image.begin());
      break;
    case PreviewKind::Crunched:
      image = Decoded(entry.bytes);
      break;
    case PreviewKind::Banner:
    case PreviewKind::Banners: {
      BannerImage banner{};
      // Takes one banner's length, so for the entry holding all five this is the first.
      std::copy_n(entry.bytes.begin(), banner.size(), banner.begin());
      image = WithBanner(banner);
      break;
    }
    case PreviewKind::FontBox:
      image = WithFontBox();
      break;
    case PreviewKind::Logo:
      // This must follow the font loading above, since a font table also defines codes 211 and up
      // and would replace the logo.
      for (std::size_t i = 0; i < LogoGlyphs.size(); ++i) {
        vga.SetGlyphRows(static_cast<int>(211 + i), LogoGlyphs[i].lines.data());
      }
      image = LogoOnEndScreen();
      break;
    case PreviewKind::Font:
    case PreviewKind::Fonts: {
      FontTable table{};
      std::copy_n(entry.bytes.begin(), table.size(), table.begin());
      LoadRomFont(vga);
      // The entry's own table replaces whatever `font` selected, so a chart looks the same for
      // every value of `font`.
      LoadFontTable(vga, table);
      image = GlyphChart(entry.number);
      break;
    }
  }
  ShowImage(vga, image);
  std::vector<std::uint32_t> pixels(
      static_cast<std::size_t>(render::kFrameWidth * render::kFrameHeight));
  render::RenderFrame(vga, 0, pixels.data());
  std::string why;
  if (!render::WritePng(path, pixels.data(), render::kFrameWidth, render::kFrameHeight, false,
                        why)) {
    error = Printable(path) + ": cannot write: " + why;
    return false;
  }
  return true;
}
