// The palette window: its pane, which shows the working design through an
// image of it, sends a button's code to the command entry when the button
// is clicked, tracks popups, and shows help; the module's state that other
// panes consult; showing, hiding and choosing the palette.
#pragma once

#include <cstdint>

#include "base/pane.h"
#include "base/zone.h"
#include "dialogs/paldesigns.h"

class oPixMap;
class oWindow;

class PalettePane : public oPane {
 public:
  ~PalettePane() override;
  void cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) override;
  void click(const oPoint* pnt) override;
  void rclick(const oPoint* pnt) override;
  uint8_t confirmClose() override;
  void repaint() override;
};

// A help lookup ran since the pointer last left the palette (a help box
// may be on it).
extern uint8_t IsHelpOn;
// The palette's pane and window, or null while there is none.
extern oPane* ThePalettePane;
extern oWindow* ThePaletteWin;
// The palette shown: 0 none, 1 the main one, 2 the compact one.
extern int32_t CurrentPalNum;
// The palette window's content zone on the screen; -111 on every side
// until it is first placed, 0 once hidden.
extern oZone ThePaletteZone;
// The image of the whole working design, or null, and its zone.
extern oPixMap* ThePaletteCache;
extern oZone ThePaletteCacheZone;

// Invalidates the whole pane and drops the image.
void InvalidatePalette();
// Draws the mode switches' faces on the pane with the current modes.
void DrawToggleModeButtons();
// A whole design into the zone of the port; one button's face into pzone.
void DrawPalette(oGraphPort* port, paldes* palette, const oZone* location);
void DrawOneButton(oGraphPort* port, paldes* palette, int32_t row, int32_t col, const oZone* pzone);

// Rebuilds the palette of variable names from the active notebook.
void LayoutNamesInPalette();
// Menu 139: shows palette palnum in the active notebook, or hides it when
// it is the one shown.
void SetActivePalette(int32_t palnum);
// Makes, remakes or closes the palette window when the choice changed.
void DoShowHidePalette();
// Makes the palette window for CurrentPalNum.
void RevealPalette();

// Room for the palette (dialogs/paletteroom.cpp). Zones are the content
// zones of windows on the screen.
// The palette's zone is fitted onto the screen and written back; then the
// active notebook window, where it overlaps the palette, is moved to
// begin 23 pixels below it (its own menu bar included) or cut to end 14
// pixels above it. An empty
// zone (no palette shown) changes nothing.
void MakeRoomForPalette(oZone* pal);
// A window about to take the content zone, below its own menu bar of the
// height bar, keeps clear of the palette shown as MakeRoomForPalette
// would move it.
void KeepClearOfPalette(oZone* zone, int32_t bar);
// The palette left the zone: the active window, when it had been made
// room for there, grows back over it (up to 12 pixels above the zone's
// top, or down to its bottom).
void FillInBehindPalette(const oZone* pal);
