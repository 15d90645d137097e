// SPDX-License-Identifier: MIT
#include "app/viewer_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/viewer_look.h"
#include "formats/code_pages.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/types.h"
#include "platform/video.h"

namespace {

// Columns and rows count from 1. The sizes below follow from these four edges, so the box can be
// moved or resized here, as long as it stays on the 80-column screen.
constexpr int kLeft = 1;  // the box: the screen's width, rows 2-24
constexpr int kRight = 80;
constexpr int kTop = 2;
constexpr int kBottom = 24;
constexpr int kFirstLine = kTop + 2;  // the lines of the box
// Row 21: row 22 stays blank between the lines and the keys on row 23.
constexpr int kLastLine = kBottom - 3;
constexpr int kKeysRow = kBottom - 1;
// Rows 4 to 21, so 18 lines show at once; DrawLines and Scrolled both depend on this count.
constexpr int kLineRows = kLastLine - kFirstLine + 1;
constexpr int kTextColumn = kLeft + 2;
// 76 cells, columns 3 to 78, which leaves a blank column inside either side of the frame.
constexpr int kTextWidth = kRight - 1 - kTextColumn;
constexpr int kLabelWidth = 9;
constexpr int kValueColumn = kTextColumn + kLabelWidth;
constexpr int kValueWidth = kRight - 1 - kValueColumn;

constexpr std::uint8_t kFrame = 0x1F;  // white on blue
constexpr std::uint8_t kLabel = 0x1E;  // yellow on blue
constexpr std::uint8_t kValue = 0x1F;
constexpr std::uint8_t kNote = 0x1C;      // light red on blue
constexpr std::uint8_t kNoteLine = 0x4F;  // white on red

// Code page 437 text straight into the text buffer, cut at `width` cells: every code shows as
// its glyph.
void PutText(int column, int row, const std::string& text, std::uint8_t attribute, int width) {
  // Text shorter than `width` leaves the remaining cells as they were, so callers clear the row
  // first where old text could show.
  const int length = std::min(static_cast<int>(text.size()), width);
  for (int i = 0; i < length; ++i) {
    PokeText(CellOffset(column + i, row), static_cast<std::uint8_t>(text[i]));
    // A cell is two bytes, the character code and then its attribute.
    PokeText(CellOffset(column + i, row) + 1, attribute);
  }
}

void Fill(int column, int row, int width, std::uint8_t code, std::uint8_t attribute) {
  PutText(column, row, std::string(static_cast<std::size_t>(width), static_cast<char>(code)),
          attribute, width);
}

void DrawFrame(const std::string& heading, const std::string& place) {
  // Blanks the whole box first; the border, heading and place are then written over it. Since this
  // also wipes the text area, the keys and lines have to be drawn after the frame.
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
  // Starts at column 2 and is cut at 78 cells, so even a very long file name ends at column 79 and
  // spares the corner.
  PutText(kTextColumn - 1, kTop, " " + heading + " ", kFrame, kTextWidth + 2);
  // Right-aligned in the bottom border: "1-18 of 30" with its two spaces takes columns 68 to 79,
  // just short of the corner.
  if (!place.empty())
    PutText(kRight - 2 - static_cast<int>(place.size()), kBottom, " " + place + " ", kFrame,
            static_cast<int>(place.size()) + 2);
}

// One line of the box: a label and a value, or text across the box.
struct Line {
  std::string label;  // empty: `value` starts at the text column
  std::string value;  // code page 437
  std::uint8_t attribute = kValue;
};

// Turns "19930615" into "1993-06-15". Anything but eight digits is shown exactly as the record has
// it.
std::string DateText(const std::string& date) {
  const bool digits = date.size() == 8 && std::all_of(date.begin(), date.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

std::string FormatText(const ViewerPiece& piece) {
  std::string text = piece.format;
  // A height of 0 means there is no size to show, so the dimensions are left out.
  if (piece.height > 0)
    text += ", " + std::to_string(piece.width) + "x" + std::to_string(piece.height);
  if (piece.iceColours) text += ", iCE colours";
  if (piece.font == PieceFont::Own) text += ", own font";
  if (piece.palette) text += ", own palette";
  return text;
}

std::string TypeText(const formats::Sauce& sauce) {
  static constexpr const char* kDataTypes[] = {"none",   "character", "bitmap",
                                               "vector", "audio",     "binary text",
                                               "XBin",   "archive",   "executable"};
  static constexpr const char* kCharacterTypes[] = {"ASCII",      "ANSi",    "ANSiMation",
                                                    "RIP script", "PCBoard", "Avatar",
                                                    "HTML",       "source",  "TundraDraw"};
  // The raw numbers always come first, so a type outside the tables can still be read. Data type 1
  // with file type 1 gives "1/1 (character, ANSi)".
  std::string text = std::to_string(sauce.dataType) + "/" + std::to_string(sauce.fileType);
  // The bounds tests guard the nine-entry tables, and the parenthesis opened here is closed below
  // under the same condition. File types have names here just for data type 1.
  if (sauce.dataType < 9) text += std::string(" (") + kDataTypes[sauce.dataType];
  if (sauce.dataType == 1 && sauce.fileType < 9)
    text += std::string(", ") + kCharacterTypes[sauce.fileType];
  if (sauce.dataType < 9) text += ")";
  text += "; TInfo " + std::to_string(sauce.tinfo1) + ", " + std::to_string(sauce.tinfo2) + ", " +
          std::to_string(sauce.tinfo3) + ", " + std::to_string(sauce.tinfo4);
  return text;
}

std::string FlagsText(const formats::Sauce& sauce) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", sauce.flags);
  std::string text = hex;
  // Where the flags do not apply, the byte is shown in hex without being interpreted.
  if (!sauce.HasFlags()) return text;
  std::vector<std::string> said;
  if (sauce.IceColours()) said.push_back("iCE colours");
  if (sauce.LetterSpacing() != 0)
    said.push_back(std::to_string(sauce.LetterSpacing()) + "-pixel letters");
  if (sauce.Aspect() == formats::kSauceSquare) said.push_back("square pixels");
  if (sauce.Aspect() == formats::kSauceStretch) said.push_back("stretched to 4:3");
  // A colon follows the hex number and commas part the rest, as in ": iCE colours, square pixels";
  // with nothing to say, the number stands alone.
  for (std::size_t i = 0; i < said.size(); ++i) text += (i == 0 ? ": " : ", ") + said[i];
  return text;
}

std::string FontText(const ViewerPiece& piece) {
  const std::string size = "8x" + std::to_string(piece.fontHeight);
  if (piece.font == PieceFont::Magazine) return "the magazine's start-up font, " + size;
  if (piece.font == PieceFont::Own)
    return "its own, " + size + (piece.glyphCount == 512 ? ", 512 characters" : "");
  std::string text = piece.vgaFont.name + ", " + size;
  if (piece.vgaFont.codePage != 437)
    text += ", code page " + std::to_string(piece.vgaFont.codePage) + " (" +
            formats::CodePageName(piece.vgaFont.codePage) + ")";
  return text;
}

// For 9-pixel cells and a 16-line font this reads "80x25 characters of 9x16, 720x400, 4:3".
std::string ScreenText(const ViewerPiece& piece) {
  return "80x" + std::to_string(ScreenRows(piece)) + " characters of " +
         std::to_string(piece.cellWidth) + "x" + std::to_string(piece.fontHeight) + ", " +
         std::to_string(80 * piece.cellWidth) + "x" + std::to_string(kScreenLines) + ", " +
         (piece.squarePixels ? "square pixels" : "4:3");
}

// The text split into lines of at most `width` characters.
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  // Cuts at fixed widths, even inside a word: 100 characters at width 76 give lines of 76 and 24.
  // Empty text gives no lines.
  for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(width))
    lines.push_back(text.substr(at, static_cast<std::size_t>(width)));
  return lines;
}

std::vector<Line> BoxLines(const ViewerPiece& piece, const ArtScroll& scroll) {
  std::vector<Line> lines;
  // Points into `piece` and is null without a SAUCE record, so each use below is guarded.
  const formats::Sauce* sauce = piece.sauce ? &*piece.sauce : nullptr;
  if (sauce != nullptr) {
    lines.push_back({"Title", sauce->title});
    lines.push_back({"Author", sauce->author});
    lines.push_back({"Group", sauce->group});
    lines.push_back({"Date", DateText(sauce->date)});
  } else {
    lines.push_back({"SAUCE", "none: the file says nothing of itself"});
  }
  // The size the record states is preferred; without a record, or with a stated size of 0, the
  // byte count of the file itself is used.
  const std::size_t size =
      sauce != nullptr && sauce->fileSize > 0 ? sauce->fileSize : piece.fileBytes;
  lines.push_back({"Size", std::to_string(size) + " bytes"});
  lines.push_back({"Format", FormatText(piece)});
  if (sauce != nullptr) {
    lines.push_back({"Type", TypeText(*sauce)});
    lines.push_back({"Flags", FlagsText(*sauce)});
    lines.push_back({"TInfoS", sauce->fontName.empty() ? "none" : sauce->fontName});
  }
  lines.push_back({"Font", FontText(piece)});
  lines.push_back({"Screen", ScreenText(piece)});
  // A piece that fits the screen needs no column range. With `left` at 40 the range reads
  // "41-120".
  if (piece.columns > 80)
    lines.push_back({"Columns", std::to_string(scroll.left + 1) + "-" +
                                    std::to_string(scroll.left + 80) + " of " +
                                    std::to_string(piece.width)});
  if (sauce != nullptr)
    for (std::size_t i = 0; i < sauce->comments.size(); ++i)
      lines.push_back({i == 0 ? "Comments" : " ", sauce->comments[i]});
  // Converted before wrapping, so that one byte is one cell and a cut cannot fall inside a UTF-8
  // sequence.
  const std::string note = Cp437OfUtf8(piece.note);
  if (!note.empty()) {
    lines.push_back({"", ""});
    for (const std::string& part : Wrapped(note, kTextWidth)) lines.push_back({"", part, kNote});
  }
  return lines;
}

void DrawLines(const std::vector<Line>& lines, int first) {
  // Clears the rows first, because a shorter line would otherwise leave the end of the one shown
  // there before.
  for (int row = kFirstLine; row <= kLastLine; ++row)
    Fill(kTextColumn, row, kTextWidth, ' ', kFrame);
  for (int i = 0; i < kLineRows && first + i < static_cast<int>(lines.size()); ++i) {
    const Line& line = lines[static_cast<std::size_t>(first + i)];
    const int row = kFirstLine + i;
    if (line.label.empty()) {
      PutText(kTextColumn, row, line.value, line.attribute, kTextWidth);
    } else {
      // Cut one cell short of the label column's width, which keeps a gap before the value.
      PutText(kTextColumn, row, line.label, kLabel, kLabelWidth - 1);
      PutText(kValueColumn, row, line.value, line.attribute, kValueWidth);
    }
  }
}

// The first line shown after `key`, or -1 when the key closes the box.
int Scrolled(int first, std::uint8_t key, int lineCount) {
  // The highest first line that still fills the box: 30 lines give 12, and 18 or fewer give 0.
  const int most = std::max(lineCount - kLineRows, 0);
  int next = first;
  if (key == pc::kScanDown)
    ++next;
  else if (key == pc::kScanUp)
    --next;
  else if (key == pc::kScanPgDn)
    next += kLineRows - 1;
  else if (key == pc::kScanPgUp)
    next -= kLineRows - 1;
  else if (key == pc::kScanHome)
    next = 0;
  else if (key == pc::kScanEnd)
    next = most;
  else
    return -1;
  // Steps past either end stop there: with 30 lines, PgDn from 5 aims at 22 and lands on 12. The
  // result is never negative, which keeps -1 free to mean close.
  return std::clamp(next, 0, most);
}

}  // namespace

void ShowNoteLine(const ViewerPiece& piece) {
  // The last whole character row, which depends on the height of the piece's font. The art beneath
  // is overwritten, and comes back when the caller redraws the art rows.
  const int row = ScreenRows(piece);
  Fill(1, row, 80, ' ', kNoteLine);
  PutText(2, row, Cp437OfUtf8(piece.note), kNoteLine, 78);
}

// Runs the box until a key closes it. The standard look is set before drawing, since the box needs
// the ordinary font and colours, and the piece's look and rows are put back at the end. The scroll
// is only read, so the art returns at the same place.
void ShowPieceInfo(const ViewerPiece& piece, const ArtScroll& scroll, int number, int count) {
  ShowStandardLook();
  const std::vector<Line> lines = BoxLines(piece, scroll);
  const int lineCount = static_cast<int>(lines.size());
  const bool scrolls = lineCount > kLineRows;
  const std::string heading = Cp437OfUtf8(piece.name) + " (" + std::to_string(number) + " of " +
                              std::to_string(count) + ")";
  const char* keys =
      scrolls ? "Up Down PgUp PgDn Home End: more of the box; any other key closes it"
              : "Up Down PgUp PgDn Home End  Ctrl+Left/Right  Left Right files  Space plays";
  int first = 0;
  for (;;) {
    const std::string place = scrolls ? std::to_string(first + 1) + "-" +
                                            std::to_string(std::min(first + kLineRows, lineCount)) +
                                            " of " + std::to_string(lineCount)
                                      : "";
    DrawFrame(heading, place);
    PutText(kTextColumn, kKeysRow, keys, kLabel, kTextWidth);
    DrawLines(lines, first);
    PollUntilKeyAvailable();
    // An extended key arrives as a zero and then its scan code. Any other key closes the box at
    // once, and its code is dropped.
    std::uint8_t key = ReadKeyCode();
    if (key != 0) break;
    key = ReadKeyCode();
    // When everything fits there is nothing to scroll, so the cursor keys close the box too.
    const int next = scrolls ? Scrolled(first, key, lineCount) : -1;
    if (next < 0) break;
    first = next;
  }
  // The look goes back before the rows, so that the art is redrawn under its own font and palette.
  ShowPieceLook(piece);
  ShowArtRows(scroll);
}
