/*
 * Maps between a design's grid of cells and zones or points on the pane. A button is a block of
 * neighbouring cells holding the same code, and its extent is worked out from the code and the
 * run, not stored. Drawing asks for a block's zone; clicks go the other way, from point to cell to
 * code, and end in the shared click variables. Sizes set by ChooseCellSize reach the spacings only
 * when CalcPaletteMetrics runs.
 */
#include "dialogs/palettegrid.h"

#include <algorithm>

#include "dialogs/palette.h"

int32_t ButtonBevelAmount = 1;
int32_t ButtonIconPixWidth = 24;
int32_t ButtonIconPixHeight = 8;
int32_t ButtonBeveling = 1;
int32_t ButtonBorder = 1;
int32_t ButtonIconWidth = 24;
int32_t ButtonIconHeight = 8;
int32_t ButtonXSpacing = 24;
int32_t ButtonYSpacing = 8;
int32_t PaletteButtonMode = 0;

paldes* ThePaletteDesign = nullptr;
paldes* clickdesign = nullptr;
oZone popupbounds = {};
oZone clickzone = {};
int32_t clickrow = 0;
int32_t clickcol = 0;
int32_t clickcmd = 0;

namespace {
// More than any run of cells.
constexpr int32_t kWholeRun = 99;

struct CellSize {
  int32_t width;
  int32_t height;
};
constexpr CellSize kCellSizes[4] = {{24, 8}, {27, 9}, {30, 10}, {36, 12}};

// An ordinary button is three cells high and one wide. kWholeRun makes a block as wide as its run;
// PaletteButtonExtent divides by it, so a longer run would be split.
void blockSizeOf(int32_t command, int32_t* rows, int32_t* cols) {
  *rows = 3;
  *cols = 1;
  const int32_t family = command & 0xFF00;
  if (command == 0x5330 || family == 0x4900) *rows = 1;
  else if (family == 0x5600) *rows = 2, *cols = kWholeRun;
  else if (family == 0x6400) *cols = kWholeRun;
  else if (family == 0x6900) *rows = 1, *cols = kWholeRun;
}

int32_t commandAt(paldes* palette, int32_t row, int32_t col) { return CellOf(palette, row, col)->command; }
}  // namespace

void ChooseCellSize(int32_t mode) {
  const CellSize& size = kCellSizes[std::clamp(mode, 0, 3)];
  ButtonIconPixWidth = size.width;
  ButtonIconPixHeight = size.height;
}

void CalcPaletteMetrics() {
  ButtonBeveling = ButtonBorder = ButtonBevelAmount;
  ButtonIconWidth = ButtonIconPixWidth;
  ButtonIconHeight = ButtonIconPixHeight;
  ButtonXSpacing = ButtonIconWidth;
  ButtonYSpacing = ButtonIconHeight;
  if (ThePaletteDesign) {
    ThePaletteZone.right = ThePaletteDesign->ncols * ButtonXSpacing;
    ThePaletteZone.bottom = ThePaletteDesign->nrows * ButtonYSpacing;
  }
}

paldes* SetupPalette(int32_t newrows, int32_t newcols) {
  // The old design is disposed of here, so pointers to it or its cells must not be used
  // afterwards.
  DisposePaletteDesign(ThePaletteDesign);
  ThePaletteDesign = NewPaletteDesign(newrows, newcols);
  CalcPaletteMetrics();
  return ThePaletteDesign;
}

void PaletteButtonExtent(paldes* palette, int32_t row, int32_t col, int32_t* btop, int32_t* brows,
                         int32_t* bleft, int32_t* bcols) {
  const int32_t c = commandAt(palette, row, col);
  // A run of equal codes may be several buttons, so it is cut into blocks from its start. With a
  // three-row code in rows 0 to 5, row 4 gives top 0 + 4 / 3 * 3 = 3 and three rows. An empty
  // cell's run is not followed right or down, so its block ends at the cell itself.
  int32_t first = col, last = col, top = row, bottom = row;
  while (first > 0 && commandAt(palette, row, first - 1) == c) --first;
  while (c && last + 1 < palette->ncols && commandAt(palette, row, last + 1) == c) ++last;
  while (top > 0 && commandAt(palette, top - 1, col) == c) --top;
  while (c && bottom + 1 < palette->nrows && commandAt(palette, bottom + 1, col) == c) ++bottom;
  int32_t rows, cols;
  blockSizeOf(c, &rows, &cols);
  *btop = top + (row - top) / rows * rows;
  *bleft = first + (col - first) / cols * cols;
  *brows = std::min(rows, bottom - *btop + 1);
  *bcols = std::min(cols, last - *bleft + 1);
}

void PaletteButtonZone(int32_t row, int32_t nRows, int32_t col, int32_t nCols, oZone* pzone) {
  pzone->top = ButtonYSpacing * row;
  pzone->bottom = pzone->top + ButtonIconHeight * nRows;
  pzone->left = ButtonXSpacing * col;
  pzone->right = pzone->left + ButtonIconWidth * nCols;
}

void PaletteButtonZone(int32_t row, int32_t col, oZone* pzone) { PaletteButtonZone(row, 3, col, 1, pzone); }

void PaletteSensitiveZone(paldes* palette, int32_t row, int32_t col, oZone* pzone, unsigned char* next) {
  int32_t top, rows, left, cols;
  PaletteButtonExtent(palette, row, col, &top, &rows, &left, &cols);
  PaletteButtonZone(top, rows, left, cols, pzone);
  // Set for every cell but the block's top left one, so that a loop over all cells can draw each
  // button once.
  if (next) *next = top != row || left != col;
}

int32_t QualifyLocation(const oPoint* pnt, paldes* design, oZone* zone, unsigned char* setzone, int32_t* row,
                        int32_t* col, int32_t* cmd) {
  *setzone = 0;
  oPoint pt = *pnt;
  if (clickdesign) pt.x -= popupbounds.left, pt.y -= popupbounds.top;
  // Tested before dividing: integer division rounds towards zero, so -3 / 8 would land in row 0.
  if (pt.x < 0 || pt.y < 0) return 0;
  *row = pt.y / ButtonYSpacing;
  *col = pt.x / ButtonXSpacing;
  if (*row >= design->nrows || *col >= design->ncols) return 0;
  if (*row == design->rootrow && *col == design->rootcol) return 0;
  PaletteSensitiveZone(design, *row, *col, zone, nullptr);
  if (clickdesign) oOffsetZone(zone, popupbounds.left, popupbounds.top);
  *setzone = 1;
  *cmd = commandAt(design, *row, *col);
  const int32_t family = *cmd & 0xFF00;
  if (*cmd == 0 || family == 0x6900) return 0;
  if (family != 0x4900) return 1;
  // One cell holds two choices, split at half its width: 0x4907 gives 0x0F37 on the left and
  // 0x0F38 on the right, and the zone shrinks towards the half that was hit.
  const int32_t n = *cmd & 0xFF;
  const int32_t half = ButtonXSpacing / 2;
  if (pt.x - *col * ButtonXSpacing < half) {
    zone->right -= half;
    *cmd = n == 0x0A ? 0x12A5 : 0x0F30 + n;
  } else {
    zone->left += half;
    *cmd = n == 0x0A ? 0x0F2E : 0x0F31 + n;
  }
  return 1;
}

int32_t QualifyClick(const oPoint* pnt, paldes* design) {
  unsigned char setzone;
  const int32_t result = QualifyLocation(pnt, design, &clickzone, &setzone, &clickrow, &clickcol, &clickcmd);
  // The inset keeps the inversion off the button's edges: a block from 0 to 24 becomes 2 to 22
  // with bevel 1, and PlaceAPopup takes the same amount off again. On a result of 0 clickcmd may
  // still hold an older code, so callers must test the result first.
  oInsetZone(&clickzone, ButtonBorder + ButtonBeveling, ButtonBorder + ButtonBeveling);
  return result;
}
