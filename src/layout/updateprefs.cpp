#include "layout/updateprefs.h"

Prefs* UpdatePrefs = nullptr;

void SetUpdatePrefs(Prefs* prefs) { UpdatePrefs = prefs; }
