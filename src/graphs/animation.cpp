#include "graphs/animation.h"

// Graphs rotate, animate and take clicks once they are drawn; until then
// none moves and none is remembered.
void StopMovingGraphs() {}

void InvalidateAnimatedGraph(Obj**) {}

bool ClickStopMovingGraphs(oPoint*) { return false; }

void DoReDrawAll() {}
