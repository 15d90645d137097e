// SPDX-License-Identifier: MIT
// The help page, shown over any screen until a key; one key code is consumed.
#pragma once

// From the menus, the reader and the font selector: shows the page with DAC entry 5 at the
// standard magenta and puts the entry back afterwards.
void HelpOverlay();
// From the artwork viewer: the same page, the palette left alone.
void HelpOverlayPlain();
