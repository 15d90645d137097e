// SPDX-License-Identifier: MIT
// Files of the data directory, found by name without regard to case. A name stands for one
// file however it is spelled: when two files' names differ only in case, neither opens
// (error 5). Only regular files open (anything else is error 5), and opening never waits.
// Text files are read line by line or byte by byte; record files by whole fixed-size
// records. Every operation first looks at the pending I/O error: while one is pending,
// operations do nothing.
//
// Checked operations stop the program with a runtime error when they fail (or find an
// error pending). The Unchecked ones only leave their error pending for the next checked
// operation or console output.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// DOS error numbers used by the file services.
constexpr std::uint16_t kErrorFileNotFound = 2;
constexpr std::uint16_t kErrorPathNotFound = 3;
constexpr std::uint16_t kErrorTooManyOpenFiles = 4;
constexpr std::uint16_t kErrorAccessDenied = 5;
constexpr std::uint16_t kErrorShortRead = 100;
constexpr std::uint16_t kErrorFileNotOpen = 103;
constexpr std::uint16_t kErrorDeviceReadFault = 161;

struct TextFile {
  int descriptor = -1;
  std::vector<std::uint8_t> buffer;  // bytes read ahead
  std::size_t position = 0;          // next byte in buffer
  bool endOfFile = false;            // nothing left beyond buffer
  std::uint64_t bytesRead = 0;       // from the file so far; the front-end gets a turn every
                                     // pc::kFileTurnBytes
};

struct RecordFile {
  int descriptor = -1;
  std::uint32_t recordSize = 0;
  std::uint64_t nextByte = 0;
};

// Opens for reading; returns the error number, 0 when opened. Does not stop the program.
std::uint16_t OpenTextFile(TextFile& file, std::string_view name);
// The same, stopping the program when the open fails.
void OpenTextFileChecked(TextFile& file, std::string_view name);

// Stores up to `capacity` bytes, stopping before code 13 or 26; then skips the rest of the
// line through the 13 and one 10 directly after it. Returns the number stored (0 at the end).
std::uint8_t ReadTextLine(TextFile& file, char* destination, std::uint8_t capacity);
// Next raw byte; at the end of the file 26, without advancing.
std::uint8_t ReadTextChar(TextFile& file);
// True at the end of the file or when the next byte is 26; consumes nothing.
bool AtEndOfText(TextFile& file);
void CloseTextFile(TextFile& file);

// Record files are opened for reading only; the program never writes.
void OpenRecordFileUnchecked(RecordFile& file, std::string_view name, std::uint32_t recordSize);
void SeekRecordUnchecked(RecordFile& file, std::uint32_t record);
// Reads one whole record; fewer bytes than a record is error 100.
void ReadRecordUnchecked(RecordFile& file, std::uint8_t* buffer);
void CloseRecordFileUnchecked(RecordFile& file);

// Stops the program if an I/O error is pending (the check that follows checked operations).
void CheckIo();
