/*
 * Turns the main theory's variable definitions into popup designs, one per class, and draws the
 * faces of name and wildcard buttons. A definition's position among the definitions is its key,
 * carried in the low byte of the command. Laying out writes the key into cells, and drawing walks
 * the theory again to turn it back into a name, so the layout must be redone when definitions are
 * added, removed or reordered.
 */
#include "dialogs/namepalette.h"

#include <cstring>

#include "dialogs/palette.h"
#include "dialogs/palettegrid.h"
#include "eqedit/typestyle.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "layout/engine.h"
#include "layout/leaves.h"
#include "layout/ports.h"
#include "layout/text.h"
#include "layout/typestyles.h"
#include "layout/updateprefs.h"
#include "platform/fonts.h"

paldes* varRefDesigns[6] = {};
const int32_t varRefIcons[6] = {0, 15280, 15296, 15312, 15328, 15344};
const oCoord PaletteSizes[3] = {14, 10, 9};
int PalPlainFont[3] = {-1, -1, -1};
int PalWildFont[3] = {-1, -1, -1};
int PalSymbolFont[3] = {-1, -1, -1};

namespace {
constexpr int32_t kNameRows = 14;
constexpr int32_t kNameCols = 16;
constexpr int32_t kMaxKeys = 256;
constexpr int32_t kFunctionClass = 5;
// The class buttons 0x6808 to 0x680C open entries 8 to 12 of the popup list.
constexpr int32_t kFirstClassEntry = 7;

int32_t curcol[6];
int32_t totalnames[6];
int32_t curvar;

void makeFonts(oFontSpec spec, int* fonts) {
  for (int step = 0; step < 3; ++step) {
    spec.size = PaletteSizes[step];
    fonts[step] = oCreateFont(&spec);
  }
}

void makePaletteFonts() {
  // All nine fonts are made together, so the first one tells whether they exist.
  if (PalPlainFont[0] != -1) return;
  oFontSpec spec = TheTypeStyles[0].spec;
  std::strcpy(spec.family, "Times");
  makeFonts(spec, PalPlainFont);
  spec.bold = 1;
  makeFonts(spec, PalWildFont);
  std::strcpy(spec.family, "Symbol");
  spec.bold = 0;
  makeFonts(spec, PalSymbolFont);
}

// Calls fn with each definition of the main theory and its key number,
// until fn answers true; the definition that answered, or null.
template <class Fn>
Obj** eachDefinition(Fn fn) {
  if (!MainTheory) return nullptr;
  int32_t key = 0;
  // Keys stop at 255 because a command has one byte for them.
  for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count && key < kMaxKeys; ++i) {
    Obj** prop = Slot(MainTheory, i);
    if (!prop) break;
    if ((*prop)->type != 'V') continue;
    if (fn(prop, key)) return prop;
    // A definition that fn passes over still takes a key, so that layout and lookup count alike.
    ++key;
  }
  return nullptr;
}

void emptyDesign(paldes* design) {
  design->nrows = kNameRows;
  design->ncols = kNameCols;
  design->rootrow = design->rootcol = -1;
  std::memset(design->buttons, 0, sizeof(PaletteButton) * kNameRows * kNameCols);
}

// The first even row of the column with an empty cell, or -1.
int32_t emptyEvenRow(paldes* design, int32_t col) {
  for (int32_t row = 0; row < kNameRows; row += 2) {
    if (!CellOf(design, row, col)->command) return row;
  }
  return -1;
}

void placeName(int32_t cls, int32_t key, const char* text) {
  paldes* design = varRefDesigns[cls];
  int32_t row = -1;
  while (curcol[cls] < kNameCols && (row = emptyEvenRow(design, curcol[cls])) < 0) ++curcol[cls];
  // No column has room left: the name gets no cells and isn't counted.
  if (row < 0) return;
  const int32_t textWidth = TxtWidth(0, PalPlainFont, text, static_cast<int>(std::strlen(text)));
  // One cell more than the whole spacings that text, bevel and border fill, so at least one.
  const int32_t cells = (ButtonXSpacing + textWidth + ButtonBeveling + ButtonBorder) / ButtonXSpacing;
  // Cells further right are free too, as an earlier name reaching them would cover this column as
  // well. A name too wide is cut at the edge.
  for (int32_t col = curcol[cls]; col < curcol[cls] + cells && col < kNameCols; ++col) {
    CellOf(design, row, col)->command = 0x5600 + key;
    CellOf(design, row + 1, col)->command = 0x5600 + key;
  }
  ++totalnames[cls];
}

void fillInNames() {
  std::memset(curcol, 0, sizeof curcol);
  std::memset(totalnames, 0, sizeof totalnames);
  curvar = 0;
  eachDefinition([](Obj** prop, int32_t key) {
    curvar = key + 1;
    Obj** name = VarDefOf(prop)->name;
    const int32_t cls = VarDefOf(prop)->classpop.value;
    if (!name || (*name)->type != '\'' || cls < 1 || cls > kFunctionClass) return false;
    char text[64];
    std::snprintf(text, sizeof text, "%s%s", (*name)->data.strval, cls == kFunctionClass ? "(x)" : "");
    placeName(cls, key, text);
    return false;
  });
}

void placeRoot(int32_t cls) {
  paldes* design = varRefDesigns[cls];
  // Names fill rows in pairs, so a free cell in row 4 means that row 5 is free too. With columns 0
  // to 2 taken the root goes to column 3; when the row is full it replaces what is in the last
  // column.
  int32_t col = 0;
  while (col < kNameCols - 1 && CellOf(design, 4, col)->command) ++col;
  for (int32_t row = 4; row <= 5; ++row) {
    *CellOf(design, row, col) = {0x6A10 + cls, varRefIcons[cls], ""};
  }
  design->rootrow = 4;
  design->rootcol = col;
}
}  // namespace

PalDrawingScope::PalDrawingScope(oGraphPort* port)
    : drawPort(DrawPort), sizePort(SizePort), size(UpdateSize), plain(dPlain), wild(dWild), symbol(dSymbol) {
  makePaletteFonts();
  // Set before the port, since ports are measured with these sizes.
  UpdateSize = PaletteSizes;
  SetDrawPort(port);
  dWild = PalWildFont;
  dPlain = PalPlainFont;
  dSymbol = PalSymbolFont;
}

PalDrawingScope::~PalDrawingScope() {
  UpdateSize = size;
  dPlain = plain;
  dWild = wild;
  dSymbol = symbol;
  // Once the last notebook is gone (a document opened to print it and
  // closed again) there are no sizes to measure the ports with.
  if (!UpdateSize) return;
  if (drawPort) SetDrawPort(drawPort);
  if (sizePort) SetSizePort(sizePort);
}

void LayoutNamesInPalette() {
  if (!ThePalettePane) return;
  PalDrawingScope scope(ThePalettePane);
  for (int32_t cls = 1; cls <= kFunctionClass; ++cls) {
    if (!varRefDesigns[cls]) varRefDesigns[cls] = NewPaletteDesign(kNameRows, kNameCols);
    emptyDesign(varRefDesigns[cls]);
    // Class 1 goes to entry 8. The list doesn't own these blocks, so they can be emptied and
    // refilled at each rebuild.
    SetPopupDesign(cls + kFirstClassEntry, varRefDesigns[cls]);
  }
  fillInNames();
  // After the names, because placing them takes no account of the root and would write over it.
  for (int32_t cls = 1; cls <= kFunctionClass; ++cls) placeRoot(cls);
  InvalidatePalette();
}

Obj** GetNameFromKeyNum(int32_t cmd, unsigned char* isfunc) {
  const int32_t wanted = cmd & 0xFF;
  Obj** prop = eachDefinition([wanted](Obj**, int32_t key) { return key == wanted; });
  if (!prop) return nullptr;
  *isfunc = VarDefOf(prop)->classpop.value == kFunctionClass;
  return VarDefOf(prop)->name;
}

void GetNameFromKey(int32_t cmd, char* nbuf, unsigned char* isfunc) {
  // Both answers are preset because GetNameFromKeyNum leaves isfunc alone when it finds no
  // definition.
  nbuf[0] = 0;
  *isfunc = 0;
  Obj** name = GetNameFromKeyNum(cmd, isfunc);
  if (name && (*name)->type == '\'') std::strcpy(nbuf, (*name)->data.strval);
}

// Draws on the current DrawPort, which the caller must have set; DrawWildcardButton opens a scope
// of its own.
void DrawVarRefBox(const oZone* pboxzone, const oColor* fcolor, int32_t cmd) {
  char text[64];
  unsigned char isfunc;
  GetNameFromKey(cmd, text, &isfunc);
  if (!text[0]) return;
  if (isfunc) std::strcat(text, "(x)");
  oZone zone = *pboxzone;
  zone.left += dHalfSize[0];
  zone.math = (zone.bottom - zone.top) / 2;
  DrawPort->foreground = *fcolor;
  DrawTxt(1, PalPlainFont, text, &zone);
}

void DrawWildcardButton(oGraphPort* port, const oZone* pboxzone, const oColor* fcolor, int32_t cmd) {
  PalDrawingScope scope(port);
  const char letter[2] = {static_cast<char>(cmd & 0xFF), 0};
  oZone zone = *pboxzone;
  zone.math = (zone.bottom - zone.top) / 2;
  const int32_t width = TxtWidth(0, PalWildFont, letter, 1);
  // Centred: a box from 0 to 30 and a letter 10 wide give left 10.
  zone.left = (zone.left + zone.right - width) / 2;
  port->foreground = *fcolor;
  DrawWildCard(letter, &zone, 0);
}
