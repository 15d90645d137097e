#include "host/terminal/output_path.h"

#include "host/terminal/text_output.h"

namespace terminal {

std::unique_ptr<OutputPath> MakeOutputPath(const OutputChoice& choice, bool cursorShapes) {
  switch (choice.kind) {
    case OutputKind::Text:
    case OutputKind::Sixel:  // the graphics outputs follow
    case OutputKind::Kitty:
      break;
  }
  return std::make_unique<TextOutput>(choice.colours, cursorShapes);
}

}  // namespace terminal
