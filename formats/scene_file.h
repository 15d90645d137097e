// SPDX-License-Identifier: MIT
// The art scene's file formats korvan reads, in one table, and choosing a reader or writer by
// a file's name. Every list of formats elsewhere (help texts, the viewer's note, the web
// page's file chooser, the completion, the manuals) is made from this table or checked
// against it by a test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture.h"

namespace formats {

enum class SceneFormat { Ansi, Bin, XBin, Artworx, IceDraw, PcBoard, Tundra, Ascii };

struct SceneFormatInfo {
  SceneFormat format;
  std::string_view name;                       // as the viewer's F1 box names it
  std::array<std::string_view, 3> extensions;  // lower case, no dot; the first is the usual one
  bool written;      // korvan writes it (the export commands): it holds cells and colours
  bool carriesFont;  // the file holds its own font and palette
  bool holdsBlink;   // attribute bit 7 may blink (else it is always a bright background)
};

inline constexpr std::array<SceneFormatInfo, 8> kSceneFormats = {{
    {SceneFormat::Ansi, "ANSi", {"ans"}, true, false, true},
    {SceneFormat::Bin, "Binary text", {"bin"}, true, false, true},
    {SceneFormat::XBin, "XBin", {"xb"}, true, true, true},
    {SceneFormat::Artworx, "Artworx", {"adf"}, true, true, false},
    {SceneFormat::IceDraw, "iCE Draw", {"idf"}, true, true, false},
    {SceneFormat::PcBoard, "PCBoard", {"pcb"}, true, false, true},
    {SceneFormat::Tundra, "TundraDraw", {"tnd"}, true, false, false},
    {SceneFormat::Ascii, "ASCII", {"asc", "nfo", "diz"}, false, false, false},
}};

const SceneFormatInfo& InfoOf(SceneFormat format);

// The endings (".ans") of every format, or only of those korvan writes, in table order.
std::vector<std::string> SceneEndings(bool writtenOnly = false);
// "a, b, c or d": the items joined, `last` before the last one.
std::string JoinedList(const std::vector<std::string>& items, std::string_view last = " or ");

// The format a file name's extension names, if any (in any case).
std::optional<SceneFormat> SceneFormatOfName(std::string_view name);

// Reads `file` as `format`; `columns` (when not 0) overrides the width of the formats that
// take one from SAUCE (.ANS, .BIN, .PCB, .TND, plain text).
ReadResult ReadScene(SceneFormat format, std::span<const std::uint8_t> file, int columns = 0);

// Writes `picture` in a format korvan writes (`written` in the table); empty for the others.
std::vector<std::uint8_t> WriteScene(SceneFormat format, const Picture& picture);

}  // namespace formats
