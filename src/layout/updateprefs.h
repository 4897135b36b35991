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

// Makes prefs the layout settings (a null prefs changes nothing).
void SetUpdatePrefs(Prefs* prefs);
