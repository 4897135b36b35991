// The settings record every notebook carries. Fields are added here as the
// parts of the program that read them are built.
#pragma once

#include <cstdint>

#include "base/port.h"

constexpr int32_t kDefaultDigits = 15;

struct Prefs {
  int32_t digits = kDefaultDigits;  // significant digits of displayed reals
  uint8_t guessDefinitions = 1;     // look for definitions of undefined variables
  char arbRealName[256] = "c";      // base names of arbitrary constants
  char arbIntName[256] = "n";
  char arbVarName[256] = "k";
  int32_t arbIndex = 100;           // next subscript of an arbitrary constant
  uint8_t autoCasing = 1;           // automatic casing: each integral of 0 is a constant of its own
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
  // Numeric integration: the depth limit of refinement, a lower depth
  // setting the integrator does not consult, and the relative tolerances
  // of outermost integrals, of integrals one level inside another, and
  // of those nested deeper (each the square root of the one before).
  int32_t cIntMaxRecurse = 43;
  int32_t cIntMinRecurse = 1;
  double cIntEpsilon1 = 1e-8;
  double cIntEpsilon2 = 1e-4;
  double cIntEpsilonN = 0.01;
};

// The defaults of the expression fonts (the platform's Times font and sizes
// from its size), then PrecalcFonts.
void DefaultPrefs(Prefs* prefs);
// Makes the font-table entries of the expression fonts at the three sizes
// and finds out whether digits descend below the baseline.
void PrecalcFonts(Prefs* prefs);
