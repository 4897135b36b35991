#include "graphs/graphcursor.h"

// Graphs draw no buttons or plot areas yet, so the graph's own answer
// stands everywhere over it.
void CursorGraph(Obj**, oPoint*, int*, int32_t*, oZone*) {}
