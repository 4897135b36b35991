// Nudging boxes: the user moves selected boxes by small amounts away from
// where the layout puts them. The displacement is kept in each box's tweak
// in 1/64 of its font size (at most half the font size either way) and
// applied whenever the parent places the box.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct esel;

// Nudges the selected boxes by about one point in the direction (each
// of xdir, ydir -1, 0 or 1).
void DoTweak(esel* sel, int xdir, int ydir);
// Clears the nudge of the selected boxes; with super also of every box
// inside them.
void DoUntweak(esel* sel, bool super);
// Adds tw (ignored when rm) to, or clears, the boxes the selection covers;
// a partly selected word is split so that only those characters change.
// With select the traversed part is selected.
void SetTweak(esel* sel, const oPoint* tw, bool rm, bool super, bool select);
// A Command-press in the equation pane: a drag nudges the selections by
// one point per 16 points of mouse travel; with Shift the press clears
// their nudges (with Option too those of the boxes inside them).
void DoDragTweak(oPoint* d);
// Draws (or, drawn again, erases) the drag's outlines around every
// selection, first moving the last zone's pixels by scrolltoo when given.
void AllTweakGhosts(const oPoint* scrolltoo);
void OneTweakGhost(const oZone* zone);
