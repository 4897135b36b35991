// The palette window's state that other panes consult, and the calls that
// show it, which do nothing until the palette window is built.
#pragma once

#include <cstdint>

#include "base/zone.h"

class oPane;

// The palette shows help for the item under the mouse.
extern uint8_t IsHelpOn;
// The palette's pane, or null while there is none.
extern oPane* ThePalettePane;
// The palette to show: 0 none, 1 or 2.
extern int32_t CurrentPalNum;
// Where the palette window stands on the screen.
extern oZone ThePaletteZone;

// Rebuilds the palette of variable names from the active notebook.
void LayoutNamesInPalette();
// Shows palette CurrentPalNum, or hides the palette when it is 0.
void DoShowHidePalette();
// The palette is to be drawn again.
void InvalidatePalette();
// Draws the palette's buttons of the automatic modes.
void DrawToggleModeButtons();
// Moves the active notebook window out of the zone.
void MakeRoomForPalette(oZone zone);
