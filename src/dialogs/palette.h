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

// Room for the palette (dialogs/paletteroom.cpp). Zones are the content
// zones of windows on the screen.
// The palette's zone is fitted onto the screen and written back; then the
// active notebook window, where it overlaps the palette, is moved to
// begin 23 pixels below it or cut to end 14 pixels above it. An empty
// zone (no palette shown) changes nothing.
void MakeRoomForPalette(oZone* pal);
// The palette left the zone: the active window, when it had been made
// room for there, grows back over it (up to 12 pixels above the zone's
// top, or down to its bottom).
void FillInBehindPalette(const oZone* pal);
