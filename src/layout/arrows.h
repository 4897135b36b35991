// The arrow keys: the selection moves through the laid-out notebook as the
// eye sees it: by characters in names and numbers, by operands in sums and
// products, by cells in matrices, into and out of constructs, and
// otherwise to the nearest object on screen in the arrow's direction.
#pragma once

#include <cstdint>

struct Obj;
struct oPoint;
struct oZone;

// The arrow command codes; the direction d is code & 3.
enum : int32_t { kCmdArrowLeft = 0x6310, kCmdArrowRight, kCmdArrowUp, kCmdArrowDown };
enum : int { kArrowLeft = 0, kArrowRight = 1, kArrowUp = 2, kArrowDown = 3 };

// Selects the entry the arrow leads to from start/oldSel and shows it;
// where it leads nowhere, start/oldSel is selected again.
void DoArrowKey(Obj** start, int32_t oldSel, int whicharrow);
// The entry the arrow leads to; false when there is none.
bool MakeArrowSelection(Obj** start, Obj*** newObj, int32_t oldSel, int32_t* newSel, int whicharrow);

// A caret at the left (right) edge of the node; false when it has none.
bool SelectLeftEdge(Obj** in, Obj*** out, int32_t* selection);
bool SelectRightEdge(Obj** in, Obj*** out, int32_t* selection);
// The length of a node's text as an arrow walks it; 0 for other nodes.
int32_t StringLikeLength(Obj** obj);
// The centre of a zone.
void ZoneToPoint(const oZone* zone, oPoint* point);
