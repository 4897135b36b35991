// The menus' marks and enabling as the active notebook's settings and
// selection want them, and the program-wide copies of a few settings.
#pragma once

#include <cstdint>

#include "base/menus.h"

// The showPalette value last applied, and whether the palette must be
// shown or hidden again at the next refresh.
extern int32_t LastPaletteShown;
extern uint8_t PaletteHasChanged;

// Enables (1) or disables (0) the notebook menus (Notebook, Algebra,
// Graph and the notebook items of File and Edit) and sets the mark of the
// Window-menu item of the handler and argument to the same.
void NBMenuEnable(uint8_t whetherto, oMenuItemHandler handlerproc, void* handlerarg);
// Refreshes the menu marks and enabling from the active notebook's
// settings (with an active view), shows or hides the palette as they say,
// and copies Fortran-style typing, the four Return and Enter commands and
// PostScript in pictures into the program's own copies.
void ActualizePrefs();
