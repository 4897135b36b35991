// The palette of variable names.
#pragma once

// Rebuilds the palette from the active notebook's variable names.
void LayoutNamesInPalette();
