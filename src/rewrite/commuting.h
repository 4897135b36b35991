// Commute: reordering the operands of a sum, a product or a dot product,
// by the Commute command (the order reversed) or by dragging a run of
// operands to another place among its siblings.
//
// A run is the operand slots fromindex up to, not including, fromend of
// one node; toindex, 0 to the operand count, is a slot boundary of the
// node before the move.
#pragma once

#include <cstdint>

struct Obj;
struct Sel;
struct oPoint;

constexpr int16_t kOpCommute = 11;
constexpr int16_t kOpCommuteDrag = 1035;

// Moves the run to toindex.
void MoveAStretch(Obj** obj, int32_t fromindex, int32_t fromend, int32_t toindex);
// Whether the move changes something and the operands that change places
// commute (in a product or dot product, in the current theory).
bool CanCommute(Obj** obj, int32_t fromindex, int32_t fromend, int32_t toindex);
// The Commute command's manipulation: the operands in reverse order (the
// node itself); 13253 on a node that is no sum, product or dot product,
// 13254 when its operands do not commute.
Obj** CommuteManip(Obj** obj);
// The Commute command, through the manipulation framework.
void DoCommute();
// The drag form at the point (main theory coordinates): with doit 0 shows
// the drop place under the point, with doit 1 drops there; true when the
// point is on a drop place.
bool TryCommute(const oPoint* pp, bool doit);
// Performs a drop: the selection's statement becomes a new conclusion
// line with the run moved, recorded as a drag step.
void Commute(Obj** obj, int32_t fromindex, int32_t fromend, int32_t toindex);
// Replays a drag step at the recorded selection from the step's own words
// (data, nwords words): 13270 when the node or the destination no longer
// fits, 13254 when the move is not allowed.
void ReCommute(Obj** conc, const Sel* sel, const int32_t* data, int32_t nwords);
