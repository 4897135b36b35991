// The settings that layout and number display use: those of the notebook
// being laid out.
#pragma once

struct Prefs;

extern Prefs* UpdatePrefs;

void SetUpdatePrefs(Prefs* prefs);
