// Text of expressions: a run is a NUL-terminated Mac Roman string with a
// size step and a table of font indexes by step. Plain characters are
// measured and drawn in the run's font; Greek letters and mathematical
// signs through their equivalents in the symbol font; a few codes by rules
// of their own (the prime, currency signs, the exponent marker of reals,
// the empty-slot sign, h-bar).
#pragma once

#include "base/zone.h"

// The size step of a script or element one level smaller.
int LowerSize(int step);
// The symbol-font code a character is drawn as; ':' for a plain
// character, '*' for one with a rule of its own.
unsigned char GetSymbolEquiv(unsigned char c);
// Width of the first length bytes of a run as DrawTxt lays them out,
// measured on SizePort.
int TxtWidth(int step, const int* fonts, const char* text, int length);
// The zone of a run: on entry left and the maths axis (top + math), on
// return the run's box, base being the baseline's distance from the top.
void SizeTxt(int step, const int* fonts, const char* text, oZone* zone);
// Draws a run on DrawPort from zone.left with its maths axis at
// zone.top + zone.math.
void DrawTxt(int step, const int* fonts, const char* text, const oZone* zone);
