// SPDX-License-Identifier: MIT
// What of the adapter's state shows on screen, as taken at a moment: text and font memory,
// the 16 text colours the palette registers and the DAC give, the character width and font
// maps (sequencer), the cursor's and the character height's registers (CRTC), the blink switch
// and the monitor's shape. A write
// made since that stored what was there already (a colour set again to its value, as a pulse
// held at its peak does every frame) leaves the look the same; one to display memory always
// counts. The front-ends ask it whether they have a picture to show.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vga.h"
#include "render/text_colours.h"

namespace render {

class AdapterLook {
 public:
  // Nothing is taken yet: every adapter differs.
  AdapterLook() = default;
  explicit AdapterLook(const pc::VgaAdapter& vga) { Take(vga); }

  void Take(const pc::VgaAdapter& vga);
  // The adapter may show something else now, blink phases aside.
  bool Differs(const pc::VgaAdapter& vga) const;

 private:
  bool taken_ = false;
  std::uint64_t changes_ = 0, memoryChanges_ = 0;
  TextColours colours_{};
  std::array<std::uint8_t, 25> crtc_{};
  std::uint8_t clocking_ = 0, characterMaps_ = 0;  // sequencer registers 1 and 3
  bool blinkEnabled_ = false;
  bool squarePixels_ = false;
};

}  // namespace render
