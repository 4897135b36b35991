// The palette window's state that other panes consult.
#pragma once

#include <cstdint>

class oPane;

// The palette shows help for the item under the mouse.
extern uint8_t IsHelpOn;
// The palette's pane, or null while there is none.
extern oPane* ThePalettePane;

// Rebuilds the palette of variable names from the active notebook.
void LayoutNamesInPalette();
