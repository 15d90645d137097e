// SPDX-License-Identifier: MIT
// SAUCE: the 128-byte record the art scene appends to its files, after an end-of-file byte 26
// and an optional block of 64-character comment lines ("COMNT").
//
//   [data] [26] ["COMNT" comments x 64 bytes] ["SAUCE" "00" title author group date ...]
//
// Text fields are code page 437, padded with blanks; numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace formats {

inline constexpr std::size_t kSauceBytes = 128;
inline constexpr std::size_t kCommentLineBytes = 64;

// Data types and the file types korvan uses.
inline constexpr std::uint8_t kSauceNone = 0;  // a file of a type SAUCE does not name (.ADF, .IDF)
inline constexpr std::uint8_t kSauceCharacter = 1;
inline constexpr std::uint8_t kSauceAsciiFile = 0;  // character file types
inline constexpr std::uint8_t kSauceAnsiFile = 1;
inline constexpr std::uint8_t kSaucePcBoardFile = 4;
inline constexpr std::uint8_t kSauceTundraFile = 8;
inline constexpr std::uint8_t kSauceBinaryText = 5;  // file type: width / 2
inline constexpr std::uint8_t kSauceXBin = 6;

// Flags of character and binary-text files.
inline constexpr std::uint8_t kSauceIceColours = 0x01;  // bit 7 of an attribute: bright background
inline constexpr std::uint8_t kSauceEightDots = 0x02;   // letter spacing: 8-pixel cells
inline constexpr std::uint8_t kSauceNineDots = 0x04;    // letter spacing: 9-pixel cells
inline constexpr std::uint8_t kSauceStretch = 0x08;  // aspect: meant for a 4:3 screen's tall pixels
inline constexpr std::uint8_t kSauceSquare = 0x10;   // aspect: square pixels

struct Sauce {
  std::string title;           // at most 35 characters
  std::string author;          // at most 20
  std::string group;           // at most 20
  std::string date;            // "CCYYMMDD", or empty
  std::uint32_t fileSize = 0;  // bytes of data before the end-of-file byte
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint16_t tinfo1 = 0;  // character files: width in columns; XBin: width
  std::uint16_t tinfo2 = 0;  // character files: number of lines; XBin: height
  std::uint16_t tinfo3 = 0;
  std::uint16_t tinfo4 = 0;
  std::uint8_t flags = 0;
  std::string fontName;               // TInfoS, e.g. "IBM VGA"; at most 22 characters
  std::vector<std::string> comments;  // at most 255 lines of at most 64 characters

  bool IceColours() const { return (flags & kSauceIceColours) != 0; }
  bool NineDots() const { return (flags & 0x06) == kSauceNineDots; }
  // The flags and the font name mean something for character and binary-text files only.
  bool HasFlags() const { return dataType == kSauceCharacter || dataType == kSauceBinaryText; }
  // The letter spacing the flags ask for: 8 or 9 pixels, 0 when they say nothing (or both).
  int LetterSpacing() const {
    if (!HasFlags()) return 0;
    if ((flags & 0x06) == kSauceEightDots) return 8;
    return NineDots() ? 9 : 0;
  }
  // The aspect they ask for: 0 unsaid (or both), else kSauceStretch or kSauceSquare.
  std::uint8_t Aspect() const {
    const auto aspect = static_cast<std::uint8_t>(flags & 0x18);
    return HasFlags() && (aspect == kSauceStretch || aspect == kSauceSquare) ? aspect : 0;
  }
};

// A file cut into its data and its SAUCE record.
struct SauceSplit {
  std::span<const std::uint8_t> data;  // the bytes before the end-of-file byte, comments, record
  std::optional<Sauce> sauce;
  std::string damage;  // a record that contradicts itself (a comment count with no block)
};

// Finds the record at the end of `file`. Without one, `data` is the whole file. Trailing
// blanks and NULs of text fields are dropped. The end-of-file byte before the comments or
// record is dropped unless the record's file size counts it as data.
SauceSplit SplitSauce(std::span<const std::uint8_t> file);

// Appends the end-of-file byte, the comment block (when there are comments) and the record,
// with the file size set to the bytes `file` held before the call. Longer fields are cut.
void AppendSauce(std::vector<std::uint8_t>& file, const Sauce& sauce);

// The record of a picture drawn for the VGA text screen's 9x16 cells: 9-pixel letter spacing
// and the font name "IBM VGA". The aspect is left unsaid, so renderers keep pixels square.
Sauce VgaTextSauce();

}  // namespace formats
