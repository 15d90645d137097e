// SPDX-License-Identifier: MIT
#include "app/viewer_info.h"

#include <algorithm>
#include <string>

#include "app/viewer_look.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/types.h"
#include "platform/video.h"

namespace {

constexpr int kLeft = 9;  // the box: columns 9-72, rows 6-19
constexpr int kRight = 72;
constexpr int kTop = 6;
constexpr int kBottom = 19;
constexpr int kTextColumn = kLeft + 3;
constexpr int kTextWidth = kRight - 2 - kTextColumn;
constexpr int kValueColumn = kTextColumn + 8;
constexpr int kValueWidth = kRight - 2 - kValueColumn;

constexpr std::uint8_t kFrame = 0x1F;  // white on blue
constexpr std::uint8_t kLabel = 0x1E;  // yellow on blue
constexpr std::uint8_t kValue = 0x1F;
constexpr std::uint8_t kNote = 0x1C;      // light red on blue
constexpr std::uint8_t kNoteLine = 0x4F;  // white on red

// Code page 437 text straight into the text buffer, cut at `width` cells: every code shows as
// its glyph.
void PutText(int column, int row, const std::string& text, std::uint8_t attribute, int width) {
  const int length = std::min(static_cast<int>(text.size()), width);
  for (int i = 0; i < length; ++i) {
    PokeText(CellOffset(column + i, row), static_cast<std::uint8_t>(text[i]));
    PokeText(CellOffset(column + i, row) + 1, attribute);
  }
}

void Fill(int column, int row, int width, std::uint8_t code, std::uint8_t attribute) {
  PutText(column, row, std::string(static_cast<std::size_t>(width), static_cast<char>(code)),
          attribute, width);
}

void DrawFrame(const std::string& heading) {
  for (int row = kTop; row <= kBottom; ++row) Fill(kLeft, row, kRight - kLeft + 1, ' ', kFrame);
  Fill(kLeft + 1, kTop, kRight - kLeft - 1, 0xCD, kFrame);  // double lines
  Fill(kLeft + 1, kBottom, kRight - kLeft - 1, 0xCD, kFrame);
  for (int row = kTop + 1; row < kBottom; ++row) {
    Fill(kLeft, row, 1, 0xBA, kFrame);
    Fill(kRight, row, 1, 0xBA, kFrame);
  }
  Fill(kLeft, kTop, 1, 0xC9, kFrame);
  Fill(kRight, kTop, 1, 0xBB, kFrame);
  Fill(kLeft, kBottom, 1, 0xC8, kFrame);
  Fill(kRight, kBottom, 1, 0xBC, kFrame);
  PutText(kTextColumn - 1, kTop, " " + heading + " ", kFrame, kTextWidth + 2);
}

void Field(int row, const char* label, const std::string& value) {
  PutText(kTextColumn, row, label, kLabel, 8);
  PutText(kValueColumn, row, value, kValue, kValueWidth);
}

std::string DateText(const std::string& date) {
  const bool digits = date.size() == 8 && std::all_of(date.begin(), date.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

std::string FormatText(const ViewerPiece& piece) {
  std::string text = piece.format;
  if (piece.height > 0)
    text += ", " + std::to_string(piece.width) + "x" + std::to_string(piece.height);
  if (piece.iceColours) text += ", iCE colours";
  if (piece.font == PieceFont::Own) text += ", own font";
  if (piece.palette) text += ", own palette";
  return text;
}

}  // namespace

void ShowNoteLine(const ViewerPiece& piece) {
  Fill(1, 25, 80, ' ', kNoteLine);
  PutText(2, 25, Cp437OfUtf8(piece.note), kNoteLine, 78);
}

void ShowPieceInfo(const ViewerPiece& piece, int number, int count) {
  SavedScreen saved;
  CopyFromTextBuffer(saved.data(), 0, kScreenBytes);
  ShowStandardLook();

  DrawFrame(Cp437OfUtf8(piece.name) + " (" + std::to_string(number) + " of " +
            std::to_string(count) + ")");
  const formats::Sauce* sauce = piece.sauce ? &*piece.sauce : nullptr;
  int row = kTop + 2;
  if (sauce != nullptr) {
    Field(row++, "Title", sauce->title);
    Field(row++, "Author", sauce->author);
    Field(row++, "Group", sauce->group);
    Field(row++, "Date", DateText(sauce->date));
  } else {
    Field(row++, "SAUCE", "none: the file says nothing of itself");
    row += 3;
  }
  const std::size_t size =
      sauce != nullptr && sauce->fileSize > 0 ? sauce->fileSize : piece.fileBytes;
  Field(row++, "Size", std::to_string(size) + " bytes");
  Field(row++, "Format", FormatText(piece));
  // The note over up to two lines.
  const std::string note = Cp437OfUtf8(piece.note);
  PutText(kTextColumn, ++row, note, kNote, kTextWidth);
  if (note.size() > static_cast<std::size_t>(kTextWidth))
    PutText(kTextColumn, row + 1, note.substr(static_cast<std::size_t>(kTextWidth)), kNote,
            kTextWidth);
  PutText(kTextColumn, kBottom - 1, "Up Down PgUp PgDn scroll  Left Right files  Esc leaves",
          kLabel, kTextWidth);

  while (!KeyAvailable()) {
  }
  ReadKeyCode();
  ShowPieceLook(piece);
  CopyToTextBuffer(saved.data(), 0, kScreenBytes);
}
