// SPDX-License-Identifier: MIT
// What the viewer shows of one file: its cells as rows of the screen's width, the font and
// palette it carries, its colour mode, its SAUCE record, and a one-line note of what could
// not be read or cannot be shown. Made from any bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "platform/types.h"

// A file given to the viewer.
struct ViewerFile {
  std::string name;                 // as given: its ending chooses the format
  std::vector<std::uint8_t> bytes;  // its contents (perhaps only the first part)
  std::string readProblem;          // why it could not be read whole, if it could not
};

enum class PieceFont { System, Magazine, Own };

struct ViewerPiece {
  std::string name;    // the file's, without its directory
  std::string format;  // "ANSi", "Binary text", "XBin", "korvan source"
  int width = 0;       // the picture's own size in cells
  int height = 0;
  std::size_t fileBytes = 0;
  // 80 cells (160 bytes) a row, top row first, at least 25 rows: cells past the picture's
  // width and rows past its height are blanks.
  std::vector<std::uint8_t> rows;
  int lastRow = 25;
  PieceFont font = PieceFont::System;     // Magazine: the magazine's start-up font, for sources
  std::array<GlyphBitmap, 256> glyphs{};  // for PieceFont::Own
  std::optional<std::array<std::array<std::uint8_t, 3>, 16>> palette;  // 16 text colours
  bool iceColours = false;
  std::optional<formats::Sauce> sauce;
  std::string note;  // the damage found, else what the viewer cannot show; empty if neither
};

ViewerPiece PieceOfFile(const ViewerFile& file);
