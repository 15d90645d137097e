// SPDX-License-Identifier: MIT
#include "render/adapter_look.h"

namespace render {

void AdapterLook::Take(const pc::VgaAdapter& vga) {
  taken_ = true;
  changes_ = vga.changes();
  memoryChanges_ = vga.memoryChanges();
  colours_ = CurrentTextColours(vga);
  crtc_ = vga.crtc().regs;
  blinkEnabled_ = vga.attributes().blinkEnabled;
}

bool AdapterLook::Differs(const pc::VgaAdapter& vga) const {
  if (!taken_) return true;
  if (vga.changes() == changes_) return false;
  return vga.memoryChanges() != memoryChanges_ || vga.crtc().regs != crtc_ ||
         vga.attributes().blinkEnabled != blinkEnabled_ || CurrentTextColours(vga) != colours_;
}

}  // namespace render
