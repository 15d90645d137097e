// SPDX-License-Identifier: MIT
// The built-in pictures and fonts in the art scene's formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/korvan-assets/resource_table.h"

// True if `path` ends in a name this module writes: a format korvan writes
// (formats/scene_file.h) for pictures, or .psf, .f16 for fonts.
bool IsSceneFileName(const std::string& path);

// The resource as the file `path` names: screens as the program shows them (crunched
// streams decoded over a cleared screen), a banner's 12 rows, all five banners one below
// the other, the font box's 17 rows (transparent cells as '`'); a format that carries a font
// (.xb, .adf, .idf) carries `font` (0 the system font, 1-5 the magazine's) and the standard
// palette. Fonts as the screen shows them
// once loaded. False with `error` set when the resource has no such form.
bool SceneFileOf(const ResourceEntry& entry, const std::string& path, int font,
                 std::vector<std::uint8_t>& bytes, std::string& error);
