// SPDX-License-Identifier: MIT
#include "formats/sauce.h"

#include <algorithm>
#include <string_view>

namespace formats {

namespace {

// Cuts the SAUCE record off the end of a file and appends a new one. SplitSauce works backwards:
// the record in the last 128 bytes, the comment block whose length follows from the record's
// count, then the byte 26. The data it returns is a view of the caller's bytes, while the text
// fields are copies. AppendSauce writes the same layout forwards, and its fields must add up to
// 128 bytes for SplitSauce to find the record again.
constexpr std::string_view kSauceId = "SAUCE";  // then the version, "00"
constexpr std::string_view kCommentId = "COMNT";
constexpr std::uint8_t kEndOfFile = 26;

bool HasAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  // The position is tested first so that the subtraction cannot wrap; text that would run past the
  // end is simply not there.
  if (at > bytes.size() || bytes.size() - at < text.size()) return false;
  return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::string Field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  // TInfoS is NUL-terminated; the other fields are padded with blanks (some writers use NULs).
  const std::size_t nul = text.find('\0');
  // Cutting at the NUL comes first, so blanks before it are trimmed too: "AB", two blanks, a NUL
  // and leftovers become "AB".
  if (nul != std::string::npos) text.resize(nul);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size,
             std::uint8_t pad) {
  // Always appends exactly `size` bytes, cutting or padding, because readers find the later fields
  // by offset.
  for (std::size_t i = 0; i < size; ++i)
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : pad);
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

SauceSplit SplitSauce(std::span<const std::uint8_t> file) {
  SauceSplit split;
  split.data = file;
  // The size test guards the subtraction. Only "SAUCE" is compared, so any version is accepted.
  if (file.size() < kSauceBytes || !HasAt(file, file.size() - kSauceBytes, kSauceId)) return split;
  const std::size_t at = file.size() - kSauceBytes;
  const auto record = file.subspan(at);
  Sauce sauce;
  sauce.title = Field(record, 7, 35);
  sauce.author = Field(record, 42, 20);
  sauce.group = Field(record, 62, 20);
  sauce.date = Field(record, 82, 8);
  sauce.fileSize = Le32(record, 90);
  sauce.dataType = record[94];
  sauce.fileType = record[95];
  sauce.tinfo1 = Le16(record, 96);
  sauce.tinfo2 = Le16(record, 98);
  sauce.tinfo3 = Le16(record, 100);
  sauce.tinfo4 = Le16(record, 102);
  const std::size_t commentCount = record[104];
  sauce.flags = record[105];
  sauce.fontName = Field(record, 106, 22);

  std::size_t end = at;
  if (commentCount > 0) {
    // Two comments make 5 + 2 x 64 = 133 bytes, which must end right where the record starts.
    const std::size_t blockBytes = kCommentId.size() + commentCount * kCommentLineBytes;
    if (blockBytes <= at && HasAt(file, at - blockBytes, kCommentId)) {
      end = at - blockBytes;
      for (std::size_t i = 0; i < commentCount; ++i)
        sauce.comments.push_back(
            Field(file, end + kCommentId.size() + i * kCommentLineBytes, kCommentLineBytes));
    } else {
      // The record is still used; only the comments are left out, and the data then runs up to the
      // record.
      split.damage = "the SAUCE record counts " + std::to_string(commentCount) +
                     " comment lines but no comment block precedes it";
    }
  }
  // With 1000 data bytes and a 26, `end` is 1001: a file size of 1000 drops the 26, a size of 1001
  // keeps it as data. At most one such byte is dropped.
  if (end > 0 && file[end - 1] == kEndOfFile && sauce.fileSize != end) --end;
  split.data = file.first(end);
  split.sauce = std::move(sauce);
  return split;
}

void AppendSauce(std::vector<std::uint8_t>& file, const Sauce& sauce) {
  // Taken before anything is appended, since the record states the size of the data alone.
  const auto size = static_cast<std::uint32_t>(file.size());
  file.push_back(kEndOfFile);
  // The record holds the count in one byte, so further comments are left out, and the same capped
  // number is written below.
  const std::size_t comments = std::min<std::size_t>(sauce.comments.size(), 255);
  if (comments > 0) {
    PutText(file, std::string(kCommentId), kCommentId.size(), ' ');
    for (std::size_t i = 0; i < comments; ++i)
      PutText(file, sauce.comments[i], kCommentLineBytes, ' ');
  }
  PutText(file, "SAUCE00", 7, ' ');
  PutText(file, sauce.title, 35, ' ');
  PutText(file, sauce.author, 20, ' ');
  PutText(file, sauce.group, 20, ' ');
  PutText(file, sauce.date, 8, ' ');
  Put32(file, size);
  file.push_back(sauce.dataType);
  file.push_back(sauce.fileType);
  Put16(file, sauce.tinfo1);
  Put16(file, sauce.tinfo2);
  Put16(file, sauce.tinfo3);
  Put16(file, sauce.tinfo4);
  file.push_back(static_cast<std::uint8_t>(comments));
  file.push_back(sauce.flags);
  PutText(file, sauce.fontName, 22, 0);
}

// The data type stays 0 here, so HasFlags() is false and LetterSpacing() gives 0 until the caller
// sets a character or binary-text type.
Sauce VgaTextSauce() {
  Sauce sauce;
  sauce.flags = kSauceNineDots;
  sauce.fontName = "IBM VGA";
  return sauce;
}

}  // namespace formats
