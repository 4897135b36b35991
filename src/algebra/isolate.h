// Isolate and Move Over: a selected part of one side of a relation is made
// to stand alone, or moves to the other side, in a new conclusion line
// below its source (or in the source itself with Command and Option held).
// The side is unwrapped from the relation down (unwrap.h); each resulting
// line records its step (9 Isolate, 10 Move Over) with the target's path,
// the selection mode and the cases it took.
#pragma once

#include <cstdint>

struct Obj;
struct Sel;
struct oPoint;

enum : int16_t {
  kErrRangeNotExtracted = 13244,
  kErrNoRelation = 13268,
  kErrNotIsolatable = 13270,
  kErrSelectATermToUnwrap = 13395,
};
enum : int16_t { kOpIsolate = 9, kOpMoveOver = 10, kOpIsolateDrag = 1033, kOpMoveOverDrag = 1034 };

// Classifies a selection of up to three items: the target (null when it
// cannot be isolated): the part itself, the argument of an absolute value,
// or the sum holding x and x² of a quadratic pair.
Obj** CheckWrap(Obj** obj1, Obj** obj2, Obj** obj3, bool doit);
// The nearest relation above the node, and the slot of the side leading to
// it; 13268 showing the last node looked at when there is none.
Obj** GetEquation(Obj** obj, int* p_eqside);
// Swaps the sides of a relation and mirrors its code.
void FlipRelational(Obj** obj);
// The driver on the current selection: with backwards the isolated part
// ends on the right.
void DoUnWrap(bool backwards, bool isolate);
// The target resolved from the selection (an operand range made a node of
// its own, a one-cell block of a matrix its cell) and unwrapped.
void EssentialUnWrap(Obj** obj, Sel* oldsel, bool isolate);
// A selection dragged onto the icon strip (isolate, result left), right of
// the line (isolate, result right) or onto the other side (move over):
// 1 when the point is such a place (with doit the command runs, else the
// place is highlighted), else 0.
int TryIsolate(const oPoint* point, bool doit);
// Replay of a recorded step on the conclusion.
void ReIsolate(Obj** conc, const int32_t* data, int32_t nwords);
void ReMoveOver(Obj** conc, const int32_t* data, int32_t nwords);
