// The settings that layout and number display use: those of the notebook
// being laid out, and the expression fonts derived from them.
#pragma once

#include <cstdint>

struct Prefs;

extern Prefs* UpdatePrefs;
// Font-table indexes of the plain expression font at the size steps 0
// (main), 1 (small) and 2 (tiny).
extern int32_t dPlain[3];

// Makes prefs the layout settings and derives the expression fonts from
// them; null forgets them.
void SetUpdatePrefs(Prefs* prefs);
