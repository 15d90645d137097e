// SPDX-License-Identifier: MIT
// What the viewer shows of one file: its cells as rows of the screen, the font (the file's own,
// or the one its SAUCE record names) at its character height, the letter spacing and aspect
// its record asks for, the palette it carries, its colour mode, its SAUCE record, and a
// one-line note of what could not be read or cannot be shown. Made from any bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/viewer_fonts.h"
#include "formats/picture.h"
#include "platform/types.h"

// A file given to the viewer.
struct ViewerFile {
  std::string name;                 // as given: its ending chooses the format
  std::vector<std::uint8_t> bytes;  // its contents (perhaps only the first part)
  std::string readProblem;          // why it could not be read whole, if it could not
};

// Standard: a font of the viewer's own (`vgaFont`); Magazine: the magazine's start-up font,
// for sources; Own: the file's.
enum class PieceFont { Standard, Magazine, Own };

// The scan lines the adapter shows: a screen has 400 / character height rows.
inline constexpr int kScreenLines = 400;

struct ViewerPiece {
  std::string name;       // the file's, without its directory
  std::string format;     // the format's name ("ANSi", "XBin", ...), "korvan source" or "unread"
  bool ansiText = false;  // an .ANS file: it can be played at a baud rate
  int width = 0;          // the picture's own size in cells
  int height = 0;
  std::size_t fileBytes = 0;
  // The cells the screen shows, `columns` to a row (the picture's width, at least 80) and
  // `rowCount` rows (its height, at least a screenful), top row first: character, attribute;
  // past the picture's edges code 0 in grey on black.
  int columns = 80;
  int rowCount = 25;
  std::vector<std::uint8_t> cells;
  PieceFont font = PieceFont::Standard;
  FontChoice vgaFont;   // for PieceFont::Standard
  int fontHeight = 16;  // scan lines of a character on screen, 8 to 32
  // Own and Standard: 256 glyphs of `fontHeight` lines, or 512, the second 256 chosen by
  // attribute bit 3 (a 512-character font; bit 3 is then no brighter foreground).
  std::vector<std::uint8_t> glyphs;
  int glyphCount = 256;
  int cellWidth = 9;          // pixels a character: 8 or 9, as the SAUCE letter spacing asks
  bool squarePixels = false;  // the SAUCE aspect asks for square pixels (else 4:3)
  std::optional<std::array<std::array<std::uint8_t, 3>, 16>> palette;  // 16 text colours
  bool iceColours = false;
  std::optional<formats::Sauce> sauce;
  std::string note;  // the damage found, else what the viewer cannot show; empty if neither
};

// The rows on screen at the piece's character height.
int ScreenRows(const ViewerPiece& piece);

ViewerPiece PieceOfFile(const ViewerFile& file);

// The piece made of a picture read so far (the viewer's playback at a baud rate): its cells
// and size, the rest of `piece` unchanged.
void TakeCells(ViewerPiece& piece, const formats::Picture& picture);
