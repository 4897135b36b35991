#include "dialogs/palette.h"

// The palette window comes with the palettes; until then there is no
// palette to rebuild.
void LayoutNamesInPalette() {}
