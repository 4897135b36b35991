// The active notebook's selection on screen. Entries that cover something
// are inverted in place in the active view, carets are one-unit inverted
// lines gathered in one region that blinks. Inversion is its own inverse,
// so every change of the selection or the tree is wrapped as HiliteSel(0),
// change, redraw, HiliteSel(1). The partial widths say where the boundary
// after the first i characters or operands of a node lies; the click code
// uses them too.
#pragma once

#include <cstdint>

#include "base/region.h"
#include "base/zone.h"
#include "expr/typetable.h"

struct Obj;
struct Sel;

// 1 while the selection highlight is drawn in the active view.
extern uint8_t hiliteon;
// The union of the selection's carets (null before the first), and
// whether it is shown inverted; the flag is the one the editor boxes'
// carets use, so that one caret blinks at a time.
extern oEraseArea* BlinkRgn;
extern uint8_t BlinkThere;

// The zone of one selection entry from tWhere, the node's absolute zone
// (SettWhere): handler(obj, whole, zonep) writes it into zonep and answers
// 1, or 0 leaving zonep alone for a range of a kind that has no ranges.
using HiliteRectHandler = uint8_t (*)(Obj** obj, int32_t whole, oZone* zonep);
extern MsgTable<HiliteRectHandler> HiliteRectMsg;

// Shows (1) or hides (0) the selection highlight; acts only on a change of
// state.
void HiliteSel(uint8_t turniton);
// Inverts every entry of TheSelection in ActiveView.
void HiliteThem();
// Draws one entry: a zone inverted, a caret added to the blink region.
void InvertSel(Sel* sel);
// After the active view was erased and drawn over its clip zone: the
// highlighted entries inverted there once more when the highlight is on,
// and the carets when they are shown, so that the screen keeps agreeing
// with hiliteon and BlinkThere.
void HiliteAfterPaint();
// The highlight state without drawing.
void SetHiliteFlag();
void ResetHiliteFlag();
// 1 when the point lies in the zone of a selection entry, the first in
// order; then selzone and selobj (each when not null) receive its zone and
// object.
uint8_t PointInSel(oPoint* downpt, oZone* selzone, Obj*** selobj);
// The zone of one entry.
void OneSelZone(Obj** obj, int32_t whole, oZone* pselzone);
// A new region, the exclusive-or union of the zones of the entries of
// TheSelection (empty without an active notebook); the caller disposes it.
oEraseArea* NewSelRegion();

// Inverts the caret region in the active view and flips BlinkThere.
void BlinkOnce();
// Takes the carets off the screen when shown and forgets them.
void ResetBlink();
// Adds a caret zone to the blink region (exclusive or) and shows them all.
void AppBlink(oZone* rectp);

// Distance from a node's left edge to the boundary after its first index
// items: 0 for index 0, the node's width past the last one.
long partNaryWidth(Obj** obj, int index);  // operands of a sum or product
long partStrWidth(Obj** obj, int index);   // characters of a name or wildcard
long partVarWidth(Obj** obj, int index);   // characters of a reference's name
long partNumWidth(Obj** obj, int index);   // characters of a number as typed
long partIntWidth(Obj** obj, int index);
long partRealWidth(Obj** obj, int index);
// The width of the first index characters of a number's text, its
// exponent after the marker 0x90 at the tiny size step.
long numWidth(char* buf, Obj** obj, int index);
