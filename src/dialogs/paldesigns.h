// The palettes as data: designs (grids of cells holding command codes),
// the tables that give commands their pictures and help texts, the title
// bars, the mode-switch pictures and the list of popup designs.
#pragma once

#include <cstdint>

struct PaletteButton {
  int32_t command;  // the cell's command code; 0 an empty cell
  int32_t icon;     // picture drawn when the code has no face of its own
  char shortdesc[64];
};

// A design: nrows by ncols cells in row order, the root cell (the one lying
// over the button that opened it as a popup) or -1. One memory block.
struct paldes {
  int32_t nrows;
  int32_t ncols;
  int32_t rootrow;
  int32_t rootcol;
  PaletteButton buttons[1];
};
using PaletteDesign = paldes;

inline PaletteButton* CellOf(paldes* design, int32_t row, int32_t col) {
  return &design->buttons[row * design->ncols + col];
}

struct PaletteCommand {
  int32_t command;
  int32_t icon;
  int32_t description;  // general message of the help text; 0 none
  char shortdesc[64];
};

// A help rule fits a code when code AND mask is command.
struct PalCursorRule {
  int32_t mask;
  int32_t command;
  int32_t resid;
};

struct PaletteTitleBar {
  int32_t title;  // general message
};

struct ToggleModeImage {
  int32_t offImage;
  int32_t onImage;
  uint8_t setting;
};

// Each table ends with a row whose command (or mask) is 0.
extern const PaletteCommand kPaletteCommandInfo[];
extern const PaletteButton kPaletteCompositeInfo[];
extern const PalCursorRule* const PalCursorRules1;
extern const PalCursorRule* const PalCursorRules2;
constexpr int32_t kTitleBarCount = 7;
extern const PaletteTitleBar PaletteTitleBars[kTitleBarCount];
constexpr int32_t kToggleModeCount = 10;
extern ToggleModeImage ToggleModeImages[kToggleModeCount];

// The popup designs by the low byte of a 0x68nn code; null entries unused.
constexpr int32_t kPopupListLength1 = 60;
extern int32_t kPopupListLength;
extern paldes* PalettePopups[kPopupListLength1];
// The main palette's design and the compact one's.
extern paldes* ThePaletteDesign1;
extern paldes* ThePaletteDesign2;

// Expands the built-in designs into their blocks and fills the popup list
// (once; later calls do nothing).
void MakeBuiltInDesigns();

// The popup list as the program starts (tests).
void ResetPopupList();
// Each entry of the popup list becomes a fresh copy of itself.
void RenewPopupDesigns();
// Makes the entry the design, which stays its owner's.
void SetPopupDesign(int32_t entry, paldes* design);

// An empty design of that size without a root; the caller disposes it.
paldes* NewPaletteDesign(int32_t newrows, int32_t newcols);
// A design of the new size with oldpal's root and the cells both share.
paldes* CopyPalette(paldes* oldpal, int32_t newrows, int32_t newcols);
void DisposePaletteDesign(paldes* design);
// Gives every cell its default picture.
void InitPalette(paldes* design);
// The picture of the first row of the command table, else of the composite
// table, with the button's code; 0 when neither has it.
void SetDefaultIcon(PaletteButton* button);
// The row of the command table with the code, or null.
const PaletteCommand* FindPaletteCommand(int32_t command);
// The code whose face a button of code bc shows: a popup's root cell's
// code (0 for a null entry or a root outside its design), else bc.
int32_t GetFacialLook(int32_t bc);
// The general message of the first help rule of the palette's table that
// fits the code (palette 2 the compact one's, 1 or 0 the main one's, any
// other none); 0 when no rule fits.
int32_t PaletteRuleHelp(int32_t palnum, int32_t command);
// The general message the help box shows for a code on the palette: its
// command-table text (111 for a row without one), else its help rule's.
int32_t PaletteHelpMessage(int32_t palnum, int32_t command);
// The help number the cursor query answers: the command-table text, else
// the help rule's; 0 when neither has one.
int32_t PaletteHelpNumber(int32_t palnum, int32_t command);
// The palette set-up at start: the metrics, the working design a copy of
// the main design, the default pictures of every popup design.
void ReadPrefs();

// The built-in function names: 28 zero-terminated names ended by an empty
// one.
extern const char* const HardwiredFuncsList;
// Points the equation editor's function-name list at the built-in names
// and adds their number to its count; called once by InitFuncs.
void InitFuncsData();
