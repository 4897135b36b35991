// Mouse presses in the active equation pane: the press and the current
// point are located in the box tree, the box holding both turns them into
// a selection, the feedback follows the mouse while the button is held, and
// the selection is added on release. With Shift it is added to the others
// (or removes one it nests with); with Command the press nudges instead.
#pragma once

#include "base/zone.h"

class eExpr;
struct esel;

// The selection the current drag would make.
extern esel draggingsel;

// Handles a press at a point of the pane.
void ExprClick(oPoint* d);
// True when both points lie in the box's zone (eWhere holds its parent's
// absolute corner); the box's click has then filled sel.
bool eLocateClick(eExpr* expr, oPoint* downpt, oPoint* uppt, esel* sel);
bool eLocateRClick(eExpr* expr, oPoint* downpt, oPoint* uppt, esel* sel);
