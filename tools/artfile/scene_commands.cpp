// SPDX-License-Identifier: MIT
#include "tools/artfile/scene_commands.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "formats/ansi.h"
#include "formats/kvs_picture.h"
#include "formats/psf.h"
#include "formats/raw_font.h"
#include "formats/scene_file.h"
#include "platform/cp437.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "tools/artc/asset_files.h"
#include "tools/scene/magazine_look.h"
#include "tools/scene/picture_preview.h"

namespace {

// A problem to report as "korvan-artfile: message" with exit status 1.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Only `text` is lowered before the comparison, so `suffix` must be given in lower case:
// "FONT.PSF" matches ".psf", but nothing with a letter would match ".PSF".
bool EndsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = text[text.size() - suffix.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
  }
  return true;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  const files::FileBytes file = files::ReadRegularFile(path, files::kMostInputBytes);
  if (!file.read) throw CommandError(Printable(path) + ": " + files::Failure(file));
  // A cut file was read without an error but stops at the limit; refusing it keeps the parsers
  // from taking the first part for the whole.
  if (file.cut)
    throw CommandError(Printable(path) + ": larger than " + std::to_string(files::kMostInputBytes) +
                       " bytes");
  return {file.bytes.begin(), file.bytes.end()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string why;
  if (!files::WriteFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why))
    throw CommandError(Printable(path) + ": cannot write: " + why);
}

// The format a file's name gives; with `written`, one korvan writes.
formats::SceneFormat SceneFormatOf(const std::string& path, bool written = false) {
  const auto format = formats::SceneFormatOfName(path);
  // The test of `format` has to come first, since InfoOf dereferences it.
  if (!format || (written && !formats::InfoOf(*format).written))
    throw CommandError(Printable(path) + ": the name must end in " +
                       formats::JoinedList(formats::SceneEndings(written)));
  return *format;
}

// A 16-line font of 256 glyphs from a .bdf, .psf or .f16 file.
formats::Font ReadFontFile(const std::string& path) {
  // bdf::Read opens the path itself and already insists on 256 glyphs of 16 lines, so this branch
  // needs none of the checks below.
  if (EndsWith(path, ".bdf")) return FontOfBdf(bdf::Read(path));
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  // Reading comes before the check of the ending, so a file that cannot be read is reported as
  // such even when its name is wrong too.
  formats::FontReadResult read =
      EndsWith(path, ".f16") ? formats::ReadRawFont(bytes) : formats::ReadPsf(bytes);
  if (EndsWith(path, ".psf") || EndsWith(path, ".f16")) {
    if (!read.damage.empty()) std::cerr << Printable(path) << ": " << read.damage << "\n";
    // Damage is only a warning; this check decides whether the font is used. More than 256 glyphs
    // pass, fewer do not.
    if (read.font.height != 16 || read.font.Count() < 256)
      throw CommandError(Printable(path) + ": the font must be 8x16 with 256 glyphs");
    return read.font;
  }
  throw CommandError(Printable(path) + ": a font file ends in .bdf, .psf or .f16");
}

formats::Font ChosenFont(const std::string& font) {
  if (font.empty()) return formats::SystemFont();
  // The digit itself is the number: '3' - '0' is 3. Another single character, such as "7", falls
  // through and is taken as a file path.
  if (font.size() == 1 && font[0] >= '1' && font[0] <= '5') return MagazineFont(font[0] - '0');
  return ReadFontFile(font);
}

formats::Picture ReadSource(const std::string& path) {
  return formats::PictureOfKvs(
      ReadKvs(path, {.height = 0, .allowUnwritten = true, .allowReserved = true}));
}

// A scene file, with its damage reported; the picture is what could be read.
formats::Picture ReadPicture(const std::string& path, int columns) {
  // C++ leaves the order of these arguments open, so for a file with both a wrong ending and
  // unreadable contents either message may appear.
  formats::ReadResult read = formats::ReadScene(SceneFormatOf(path), ReadBytes(path), columns);
  if (!read.damage.empty()) std::cerr << Printable(path) << ": " << read.damage << "\n";
  // `picture` is a member of a local, which a plain return would copy; the move avoids that.
  return std::move(read.picture);
}

template <typename Command>
int Run(Command command) {
  // The KvsError handler stands first because its text already starts with the place in the
  // source; the general handler would put the program's name before it.
  try {
    command();
    return 0;
  } catch (const formats::KvsError& error) {
    std::cerr << error.what() << "\n";  // file:line[:column]: message, as build gives it
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "korvan-artfile: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int ExportScene(const std::string& source, const std::string& out, const SceneOptions& options) {
  return Run([&] {
    // Settling the format first makes a wrong output name fail before the source is read.
    const formats::SceneFormat format = SceneFormatOf(out, true);
    const formats::SceneFormatInfo& info = formats::InfoOf(format);
    formats::Picture picture = ReadSource(source);
    // Relies on ReadSource giving a picture with a SAUCE record. It is a reference into `picture`,
    // so the overrides below reach WriteScene; an empty option keeps the source's value.
    formats::Sauce& sauce = *picture.sauce;
    if (!options.title.empty()) sauce.title = Cp437OfUtf8(options.title);
    if (!options.author.empty()) sauce.author = Cp437OfUtf8(options.author);
    if (!options.group.empty()) sauce.group = Cp437OfUtf8(options.group);
    if (!options.date.empty()) sauce.date = options.date;
    if (info.carriesFont) {
      picture.font = ChosenFont(options.font);
      picture.palette = formats::StandardPalette();
    }
    // Without iceColours, bit 7 of the attribute means blink; with it, that bit is part of the
    // background colour and nothing is lost. So 0x9F counts as blinking here and 0x1F does not.
    // The cells are not changed and the command still succeeds.
    if (!info.holdsBlink && !picture.iceColours) {
      const long blinking =
          std::count_if(picture.cells.begin(), picture.cells.end(),
                        [](const formats::Cell& c) { return c.attribute >= 0x80; });
      if (blinking > 0)
        std::cerr << source << ": " << blinking << " cells blink, which " << info.name
                  << " cannot hold; they show bright backgrounds\n";
    }
    if (format == formats::SceneFormat::Ansi) {
      int controls = 0;
      // Each bool adds 0 or 1. The comparison covers the whole cell, so an unwritten cell is not
      // counted even if its code is among the controls.
      for (const formats::Cell& cell : picture.cells)
        controls += formats::IsAnsiControlCode(cell.code) && cell != formats::kUnwrittenCell;
      if (controls > 0)
        std::cerr << Printable(source) << ": " << controls
                  << " cells hold codes 9, 10, 13, 26 or 27, which ANSI cannot show; written as "
                     "blanks\n";
    }
    // Writing is the last step, so an error in the source, the font or the names leaves the output
    // untouched.
    WriteBytes(out, formats::WriteScene(format, picture));
  });
}

int ImportScene(const std::string& in, const std::string& out, const SceneOptions& options) {
  return Run([&] {
    formats::Picture picture = ReadPicture(in, options.columns);
    // Must run before KvsOfPicture, which sees only the cells. The replacement is a space (0x20)
    // in light grey on black (0x07).
    if (options.blanks)
      for (formats::Cell& cell : picture.cells)
        if (cell == formats::kUnwrittenCell) cell = {0x20, 0x07};
    const std::string text = formats::KvsOfPicture(picture);
    WriteBytes(out, {text.begin(), text.end()});
  });
}

int PreviewScene(const std::string& source, const std::string& out, const SceneOptions& options) {
  return Run([&] {
    formats::Picture picture;
    if (EndsWith(source, ".kvs")) {
      picture = ReadSource(source);
    } else {
      picture = ReadPicture(source, options.columns);
    }
    // A font option wins over the picture's own font. Without one this gives the system font,
    // which stays in use unless the picture carries an 8x16 font of at least 256 glyphs.
    formats::Font font = ChosenFont(options.font);
    if (options.font.empty() && picture.font) {
      if (picture.font->height == 16 && picture.font->Count() >= 256) {
        font = *picture.font;
      } else {
        std::cerr << Printable(source) << ": its font is not 8x16; shown in the system font\n";
      }
    }
    // ReadPicture only warns about damage, so a file from which no row could be read gets this far
    // and has to be stopped before drawing.
    if (picture.height == 0) throw CommandError(Printable(source) + ": nothing to show");
    if (std::string why; !WritePicturePng(out, picture, font, why))
      throw CommandError(Printable(out) + ": cannot write: " + why);
  });
}

int ExportFont(const std::string& source, const std::string& out) {
  return Run([&] {
    const formats::Font font = FontOfBdf(bdf::Read(source));
    if (EndsWith(out, ".psf")) {
      WriteBytes(out, formats::WritePsf2(font));
    } else if (EndsWith(out, ".f16")) {
      WriteBytes(out, formats::WriteRawFont(font));
    } else {
      throw CommandError(Printable(out) + ": the name must end in .psf or .f16");
    }
  });
}

int ImportFont(const std::string& in, const std::string& out, const SceneOptions& options) {
  return Run([&] {
    // ReadFontFile would also take a .bdf, which is no import, so the ending is checked here
    // first.
    if (!EndsWith(in, ".psf") && !EndsWith(in, ".f16"))
      throw CommandError(Printable(in) + ": the name must end in .psf or .f16");
    bdf::Write(out, BdfOfFont(ReadFontFile(in), options.name.empty() ? "Imported" : options.name),
               "");
  });
}
