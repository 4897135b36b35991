// The settings record every notebook carries, copied and compared as a
// whole. Its initial values are the built-in defaults, apart from the
// fonts (DefaultPrefs) and the fields the defaults leave alone, which a
// fresh record holds as 0.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"
#include "expr/settings.h"

// The engine's settings, then those of layout, display and commands.
struct Prefs : EngineSettings {
  char exprFamily[128] = "Times";     // font family of expressions
  oCoord exprSize[3] = {14, 12, 10};  // points of the size steps main, small, tiny
  uint8_t exprStyle = 0;              // names in italics
  uint8_t exprDigitsDescend = 0;      // digits of the main font reach below the baseline (computed)
  // Font-table indexes at the three size steps (computed by PrecalcFonts).
  int plainFont[3] = {};
  int italicFont[3] = {};
  int wildFont[3] = {};
  int symbolFont[3] = {};
  int32_t showIcons = 3;              // icon mode: 0, 2, 3 or 4
  int32_t showPalette = 1;            // the palette shown: 0 none, 1 or 2
  int8_t flipPalette = 1;             // the palette is shown flipped
  uint8_t autoSimplify = 1;           // automatic simplification
  uint8_t postscriptPict = 1;         // pictures of graphs carry PostScript
  uint8_t fortranish = 1;             // Fortran-style text
  char comFamily[256] = "";           // comment font (left alone by the defaults)
  oCoord comSize = 0;
  oColor comColor = {};
  oCoord comWidth = 468;              // width of new comments, in points
  uint8_t autoCollapsar = 0;          // big results of simplification are shown collapsed
  uint8_t bitmapPict = 0;             // pictures of graphs are bitmaps
  uint8_t notAutoRedraw = 0;          // graphs are not redrawn after changes
  char printoutHeader[100] = "";      // header line of printouts
  uint8_t showManipSteps = 1;         // conclusions show their recorded steps
  uint8_t autoReManipulate = 1;       // conclusions are derived again when their sources change
  // The command codes bound to Return, Enter, Shift-Return and Shift-Enter.
  int32_t ReturnKey = 0x6641;
  int32_t EnterKey = 0x6642;
  int32_t ShReturnKey = 0x6603;
  int32_t ShEnterKey = 0x6642;
  uint8_t animationBorder = 1;        // animations show their frame border,
  uint8_t animationFrameNo = 1;       // the frame number
  uint8_t animationParamValue = 1;    // and the parameter value
  uint8_t rulers = 0;                 // comment rulers are shown
  int32_t metric = 0;                 // ruler unit: 0 inches, 1 cm, 2 points, 3 picas
  oColor axisColor = {128, 64, 128, 0};  // axes of new graphs
  int32_t whenTrueProportions = -1;   // -1 unset
  uint8_t autoSaveMode = 0;
  uint8_t centerAxes = 0;             // new graphs get centred axes
  uint8_t blankSlots = 0;             // empty-slot mode
  oCoord interPropSpacing = -1;       // -1 the built-in spacing
  oZone pageBorders = {-1, -1, -1, -1, 0, 0};  // page margins; -1 the built-in margin
  uint8_t immediateRecalc = 1;
  uint8_t saveGraphDataCache = 0;     // graph data caches are saved in documents
  uint8_t keyOptions = 0;             // bit 0: the hyphen key substitution
  uint8_t comImSave = 2;              // comment pictures: bit 0 native form, bit 1 PNG
  uint8_t copyDisplayedDigits = 1;    // copying numbers uses the displayed digits
  uint8_t useQorbelFont = 0;          // symbols from the program's own symbol font
  // Fonts of PostScript and PDF output (left alone by the defaults).
  int32_t ZKEmbedFonts = 0;
  int32_t ZKPSNameMethod = 0;
  uint8_t ZKLockFonts = 0;
  uint8_t MSWPICTPS = 0;
  uint8_t printHoriz = 0;             // print whole rows on pages side by side
  uint8_t printShowPageBreaks = 1;    // page breaks are shown in the notebook
};

// Fills the record with the defaults: the expression fonts from the
// platform's Times font and sizes from its size, every other default
// setting, the fonts made (PrecalcFonts); the comment font, the output
// fonts, the alpha of the axis colour and the math and base of the page
// borders keep what the record held. Also puts back the default type
// styles.
void DefaultPrefs(Prefs* prefs);
// Makes the font-table entries of the expression fonts at the three sizes
// (plain, names, wildcards, symbols) and finds out whether digits descend
// below the baseline.
void PrecalcFonts(Prefs* prefs);
