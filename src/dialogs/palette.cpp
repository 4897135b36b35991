#include "dialogs/palette.h"

uint8_t IsHelpOn = 0;
oPane* ThePalettePane = nullptr;
int32_t CurrentPalNum = 0;
oZone ThePaletteZone = {};

// The palette window comes with the palettes; until then there is no
// palette to fill, show or draw.
void LayoutNamesInPalette() {}
void DoShowHidePalette() {}
void InvalidatePalette() {}
void DrawToggleModeButtons() {}
