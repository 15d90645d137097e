// SPDX-License-Identifier: MIT
// Pictures of the resources through the magazine's own renderer.
#pragma once

#include <string>

#include "tools/korvan-assets/resource_table.h"

// Renders `entry` (see PreviewKind) into a 720x400 PNG. `font` 1-5 loads that font's glyphs
// over the system shapes first (0 keeps the system shapes). False with `error` set on failure.
bool WritePreview(const ResourceEntry& entry, int font, const std::string& path,
                  std::string& error);
