#include "notebook/views.h"

// Notebook views come with the window layer; until then there is nothing
// to resize or scroll.
void ResizeToBirddog(Obj**, int32_t, oZone*) {}
void ScrollToSel(Obj**, int32_t) {}
