// The notebook's outline commands: moving a prop with its kids to another
// place of the outline, collapsing and expanding rows and (stepwise) long
// sums and products, the collapse lock, and dropping dragged props onto
// the sensitive zones of the outline.
#pragma once

#include <cstdint>

#include "base/port.h"
#include "base/zone.h"

struct Obj;
class oPane;

constexpr int16_t kErrNothingToCollapse = 13322;
constexpr int16_t kErrNotOneCollapsedProp = 13323;
constexpr int16_t kErrLockedContinuation = 13324;

// Moves the prop at fromindex of the theory with its kids next to the prop
// at toindex: after it and its kids at its level (yessister), as its
// first kid (yesdaughter) or continuing its row (yesinlaw); exactly one of
// the three is set. 13324 (nothing moved) when props that would become
// continuations hold a collapse-locked one.
void MovePropWithKids(Obj** theory, int32_t fromindex, int32_t toindex, bool yessister, bool yesdaughter,
                      bool yesinlaw);

// Toggles the collapse of a row head, repaints it and re-lays out the
// theory from its first kid on; marks the notebook changed.
void FlipRow(Obj** prop);

// One of the four steps a collapsed sum or product scrolls by in the view
// when it expands one operand (tests watch the steps through it).
extern void (*ScrollCollapsedStep)(oPane* view, const oZone* zone, oCoord dx);

// Expands (0) or collapses (1) the selected objects; a collapsed sum or
// product expands one step toward the selected side. 13322 with nothing
// selected.
void DoCollapse(int whetherto);
// Collapses every row (1), or expands every row and expression (0).
void DoCollapseAll(int whetherto);
// Toggles the collapse lock of the one selected prop, else of the comment
// being edited: 13323 when that is not collapsed, 13350 in a locked
// notebook.
void DoLockCollapsar();
// Toggles the collapse of the selected rows (a double click on them); true
// when a row was toggled.
bool DoOutline(oPoint* dp);

// The three drop zones of prop index of the theory for the dragged prop
// fromhere (absolute coordinates; empty where the drop would change
// nothing).
void GetSensZones(Obj** theory, int32_t index, oZone* psisterzone, oZone* pdaughterzone, oZone* pinlawzone,
                  Obj** fromhere);
// The outline's drop tester of a drag of whole props of one theory: false
// when pp lies in no zone; else with doit the props move there and are
// selected, without it the drop is shown.
bool TryOutline(const oPoint* pp, bool doit);
