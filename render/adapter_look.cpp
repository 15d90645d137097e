// SPDX-License-Identifier: MIT
#include "render/adapter_look.h"

namespace render {

// Decides whether a new picture is needed by comparing the adapter with a snapshot of its visible
// state. Take fills the snapshot and Differs only reads it, so a difference keeps being reported
// until Take runs again.
void AdapterLook::Take(const pc::VgaAdapter& vga) {
  taken_ = true;
  changes_ = vga.changes();
  memoryChanges_ = vga.memoryChanges();
  colours_ = CurrentTextColours(vga);
  crtc_ = vga.crtc().regs;
  clocking_ = vga.sequencer().regs[1];
  characterMaps_ = vga.sequencer().regs[3];
  blinkEnabled_ = vga.attributes().blinkEnabled;
  squarePixels_ = vga.squarePixels();
}

bool AdapterLook::Differs(const pc::VgaAdapter& vga) const {
  if (!taken_) return true;
  // An unmoved change counter settles it at once; otherwise the values themselves are compared.
  if (vga.changes() == changes_) return false;
  const pc::Sequencer& seq = vga.sequencer();
  return vga.memoryChanges() != memoryChanges_ || vga.crtc().regs != crtc_ ||
         seq.regs[1] != clocking_ || seq.regs[3] != characterMaps_ ||
         vga.attributes().blinkEnabled != blinkEnabled_ || vga.squarePixels() != squarePixels_ ||
         CurrentTextColours(vga) != colours_;
}

}  // namespace render
