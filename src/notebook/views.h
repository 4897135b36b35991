// The views of the active notebook.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;

// Resizes every view of the active notebook; the active one scrolls to
// show the node (or the zone).
void ResizeToBirddog(Obj** obj, int32_t whole, oZone* zone);
// Scrolls the active view to show the entry {obj, whole}.
void ScrollToSel(Obj** obj, int32_t whole);
