// The settings record every notebook carries. Fields are added here as the
// parts of the program that read them are built.
#pragma once

#include <cstdint>

#include "base/port.h"
#include "expr/settings.h"

// The engine's settings, then those of layout and display.
struct Prefs : EngineSettings {
  char exprFamily[128] = "Times";   // font family of expressions
  oCoord exprSize[3] = {14, 12, 10};  // points of the size steps main, small, tiny
  uint8_t exprStyle = 0;            // names in italics
  uint8_t exprDigitsDescend = 0;    // digits of the main font reach below the baseline (computed)
  // Font-table indexes at the three size steps (computed by PrecalcFonts).
  int plainFont[3] = {};
  int italicFont[3] = {};
  int wildFont[3] = {};
  int symbolFont[3] = {};
  int32_t showIcons = 3;            // icon mode: 0, 2, 3 or 4
  uint8_t autoCollapsar = 0;        // big results of simplification are shown collapsed
  // Switches the menus flip.
  uint8_t fortranish = 0;           // typing follows Fortran's conventions
  uint8_t immediateRecalc = 0;      // numbers are recalculated as they are typed
  uint8_t copyDisplayedDigits = 0;  // copied numbers keep only the digits shown
  uint8_t useQorbelFont = 0;        // the program's own symbol font
  uint8_t autoReManipulate = 0;     // conclusions are derived again when what they rest on changes
  uint8_t notAutoRedraw = 0;        // graphs are redrawn only when asked
  uint8_t blankSlots = 0;           // new plots get empty slots instead of variables
};

// The defaults of the expression fonts (the platform's Times font and sizes
// from its size), then PrecalcFonts.
void DefaultPrefs(Prefs* prefs);
// Makes the font-table entries of the expression fonts at the three sizes
// and finds out whether digits descend below the baseline.
void PrecalcFonts(Prefs* prefs);
