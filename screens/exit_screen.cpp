// SPDX-License-Identifier: MIT
#include "screens/exit_screen.h"

#include "effects/logo_animation.h"
#include "platform/console.h"

namespace {
// Draws two copies of a logo, each two rows of four consecutive codes (211-214 above 215-218), and
// the prompt between them, then runs LogoAnimation.
void WriteLogoRow(int column, int row, std::uint8_t firstCode) {
  GotoCell(column, row);
  for (int i = 0; i < 4; ++i) WriteChar(static_cast<std::uint8_t>(firstCode + i));
}
}  // namespace

void ExitScreen() {
  SetTextColor(10);
  WriteLogoRow(44, 21, 211);
  WriteLogoRow(64, 21, 211);
  WriteLogoRow(44, 22, 215);
  WriteLogoRow(64, 22, 215);
  GotoCell(49, 21);
  SetTextColor(2);
  WriteText("pReSs aNy kEy!");
  LogoAnimation();
}
