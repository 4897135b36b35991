// The settings that layout and number display use (those of the notebook
// being laid out) and the layout's font state derived from them.
#pragma once

#include <cstdint>

#include "base/port.h"

struct Prefs;

extern Prefs* UpdatePrefs;
// The point sizes of the three size steps.
extern const oCoord* UpdateSize;
// Font indexes by size step of the plain, italic (names), wildcard and
// symbol fonts of expressions.
extern const int* dPlain;
extern const int* dItalic;
extern const int* dWild;
extern const int* dSymbol;
extern int dMainFont, dSmallFont, dTinyFont;
// Prop icons (and graph icons) are shown; graph icons are shown.
extern uint8_t dShowIcons, gShowIcons;
// The ruler unit of the notebook being laid out (0 inches, 1 centimetres,
// 2 points, 3 picas).
extern int32_t MetricSystem;

// Makes prefs the layout settings (a null prefs changes nothing); the
// editor's text and expression type styles take its expression font.
void SetUpdatePrefs(Prefs* prefs);
