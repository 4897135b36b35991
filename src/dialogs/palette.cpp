#include "dialogs/palette.h"

uint8_t IsHelpOn = 0;
oPane* ThePalettePane = nullptr;

// The palette window comes with the palettes; until then there is no
// palette of names to rebuild.
void LayoutNamesInPalette() {}
