// The buttons of a graph's frame. They are not shown yet: nothing is drawn
// and no button has a zone.
#pragma once

struct Obj;
struct oZone;

void DrawGBs(Obj** graph);
// The zone of button i; empty while buttons are not shown.
void SetAGBRect(Obj** graph, int i, oZone* zone);
