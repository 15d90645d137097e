// SPDX-License-Identifier: MIT
// Choosing a reader or writer by a file's name: .ANS, .BIN and .XB in any case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/picture.h"

namespace formats {

enum class SceneFormat { Ansi, Bin, XBin };

// The format a file name's extension names, if any.
std::optional<SceneFormat> SceneFormatOfName(std::string_view name);

// Reads `file` as `format`; `columns` (when not 0) overrides the width of .ANS and .BIN.
ReadResult ReadScene(SceneFormat format, std::span<const std::uint8_t> file, int columns = 0);

std::vector<std::uint8_t> WriteScene(SceneFormat format, const Picture& picture);

}  // namespace formats
