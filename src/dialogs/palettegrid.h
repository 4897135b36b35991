// The cell grid of the palettes: the cell metrics, the working design, the
// blocks of cells that make one button, and the hit test of a point.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "dialogs/paldesigns.h"

// Pixels. The cell size follows the button mode when the window is made.
extern int32_t ButtonBevelAmount;
extern int32_t ButtonIconPixWidth;
extern int32_t ButtonIconPixHeight;
extern int32_t ButtonBeveling;
extern int32_t ButtonBorder;
extern int32_t ButtonIconWidth;
extern int32_t ButtonIconHeight;
extern int32_t ButtonXSpacing;
extern int32_t ButtonYSpacing;
// 0 to 3; chooses the cell size and the faces' fonts. Nothing changes it.
extern int32_t PaletteButtonMode;

// The working copy of the shown design, owned here.
extern paldes* ThePaletteDesign;

// Click tracking: the open popup's design (null when none) and where it
// lies on the pane, and the button under the pointer.
extern paldes* clickdesign;
extern oZone popupbounds;
extern oZone clickzone;
extern int32_t clickrow;
extern int32_t clickcol;
extern int32_t clickcmd;

// The cell size of a button mode.
void ChooseCellSize(int32_t mode);
// Derives the spacings from the cell size and, with a working design,
// the right and bottom of ThePaletteZone from its size.
void CalcPaletteMetrics();
// A new empty working design of that size (the old one disposed).
paldes* SetupPalette(int32_t newrows, int32_t newcols);

// The block of cells of the button over cell (row, col).
void PaletteButtonExtent(paldes* palette, int32_t row, int32_t col, int32_t* btop, int32_t* brows,
                         int32_t* bleft, int32_t* bcols);
// That block's zone; next (when given) 1 unless (row, col) is its top-left cell.
void PaletteSensitiveZone(paldes* palette, int32_t row, int32_t col, oZone* pzone, unsigned char* next);
// A plain button's zone (3 cells tall, 1 wide) from its top-left cell.
void PaletteButtonZone(int32_t row, int32_t col, oZone* pzone);
void PaletteButtonZone(int32_t row, int32_t nRows, int32_t col, int32_t nCols, oZone* pzone);
// 1 when pnt lies on a button that can be clicked, with its zone and code;
// setzone tells whether pnt lies on a cell at all (a root cell is none).
int32_t QualifyLocation(const oPoint* pnt, paldes* design, oZone* zone, unsigned char* setzone, int32_t* row,
                        int32_t* col, int32_t* cmd);
// QualifyLocation into the click state; clickzone shrunk inside the bevel.
int32_t QualifyClick(const oPoint* pnt, paldes* design);
