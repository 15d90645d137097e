// SPDX-License-Identifier: MIT
// How the terminal shows the adapter's screen: the one seam between the front-end and its
// outputs, text (text_output.h) or the picture itself in sixel or kitty graphics
// (sixel_output.h, kitty_output.h). The front-end decides when a frame is due; an output
// turns the adapter's state into the bytes that bring the terminal to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/terminal/capabilities.h"
#include "host/terminal/terminal_session.h"
#include "platform/vga.h"

namespace terminal {

struct TerminalGeometry {
  TerminalSize size;                          // in cells
  CellPixels cell;                            // one cell in pixels; 0 when not known
  int maxImageWidth = 0, maxImageHeight = 0;  // the largest image the terminal takes; 0: any
};

class OutputPath {
 public:
  virtual ~OutputPath() = default;

  // The terminal's size; what it shows is unknown from now on.
  virtual void Layout(const TerminalGeometry& geometry) = 0;
  // Appends what takes this output's drawing off the terminal before the screen is cleared;
  // what it shows is unknown from now on.
  virtual void Erase(std::string& out) = 0;
  // The terminal has synchronized updates: each frame goes inside one.
  virtual void SetSynchronized(bool on) = 0;
  // Appends what brings the terminal to the adapter's picture at display frame `frame`,
  // nothing when it shows it already. `adapterChanged`: the adapter's state changed since
  // the last call.
  virtual void Encode(const pc::VgaAdapter& vga, std::int64_t frame, bool adapterChanged,
                      std::string& out) = 0;
  // The first frame after `frame` at which what was last encoded changes by itself (a blink
  // phase), or -1 when it does not.
  virtual std::int64_t NextOwnChange(std::int64_t frame) const = 0;
  // The first terminal row (from 0) below all that this output draws in its layout.
  virtual int EndRow() const = 0;
};

// The output `choice` names; `cursorShapes`: the terminal understands DECSCUSR.
std::unique_ptr<OutputPath> MakeOutputPath(const OutputChoice& choice, bool cursorShapes);

}  // namespace terminal
