// SPDX-License-Identifier: MIT
#include "host/terminal/output_path.h"

#include "host/terminal/kitty_output.h"
#include "host/terminal/sixel_output.h"
#include "host/terminal/text_output.h"

namespace terminal {

// Makes the output for the chosen kind. Text leaves the switch for the final return, which also
// catches a value outside the enumeration; only text uses the colours and cursor shapes.
std::unique_ptr<OutputPath> MakeOutputPath(const OutputChoice& choice, bool cursorShapes) {
  switch (choice.kind) {
    case OutputKind::Text:
      break;
    case OutputKind::Sixel:
      return std::make_unique<SixelOutput>();
    case OutputKind::Kitty:
      return std::make_unique<KittyOutput>();
  }
  return std::make_unique<TextOutput>(choice.colours, cursorShapes);
}

}  // namespace terminal
