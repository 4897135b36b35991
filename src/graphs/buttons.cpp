#include "graphs/buttons.h"

#include "base/zone.h"

void DrawGBs(Obj**) {}

void SetAGBRect(Obj**, int, oZone* zone) { *zone = {}; }
