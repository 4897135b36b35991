// Take: the Take command restates the selected lines as new conclusion
// lines below them; its drag form fills a blank of a line with a copy of
// the dragged part, offered only when sCanTake is set (the self-test mode
// sets it).
//
// Step data: the command records on the first new line every selection
// entry and the word kTakeMark (opcode kOpTake); the drag form records the
// blank's selection, the prop of the taken part as a step contingent and
// the part's selection relative to that prop (kOpTakeDrag).
#pragma once

#include <cstdint>

#include "expr/selection.h"

struct Obj;
struct oPoint;

constexpr int16_t kOpTake = 17;
constexpr int16_t kOpTakeDrag = 1041;
constexpr int32_t kTakeMark = -5;
constexpr int32_t kMaxTakeTargets = 10;

extern uint8_t sCanTake;
// The selected blanks, ended by a null entry; the part to take (a null
// object when there is none) and its prop.
extern Sel targets[kMaxTakeTargets + 1];
extern Sel totake;
extern Obj** takeprop;

// The Take command on the active selection.
void DoTake();
// The drag form at the point (main theory coordinates): with doIt 0 shows
// the blank under the point, with doIt 1 fills it; 1 when it applies.
int TryTake(const oPoint* point, bool doIt);
// Replays a drag-form step from its own words (data, nwords words); the
// new node.
Obj** ReTake(Obj** conclusion, const int32_t* data, int32_t nwords);
// Sorts the active selection; 1 when no blank is selected.
int PrepTake();
// The innermost node of e under the point (relative to e's parent).
Obj** GetPointedToSubexpr(Obj** e, const oPoint* point);
