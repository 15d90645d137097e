// SPDX-License-Identifier: MIT
// The browser's KeyboardEvent.code names as physical keys (both follow the USB usages).
#pragma once

#include <string_view>

#include "host/keys/physical_key.h"

namespace web {

// PhysicalKey::Unknown for names the keyboard mapping has no use for.
keys::PhysicalKey PhysicalKeyOfCode(std::string_view code);

}  // namespace web
